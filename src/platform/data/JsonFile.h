#pragma once

#include <string>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// Reads a designer data file as JSON (comments allowed). Throws DataError naming the file when it is
/// missing or is not valid JSON.
Json ReadJsonFile(const std::string& path);
/// Parses JSON text; `file` names it in the error.
Json ParseJson(const std::string& text, const std::string& file);

}  // namespace grondel
