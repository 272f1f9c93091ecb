#pragma once

#include <string>

#include "platform/core/TypeInfo.h"

namespace grondel {

/// Reads a designer data file as JSON (comments allowed). Throws DataError naming the file when it is
/// missing or is not valid JSON.
Json ReadJsonFile(const std::string& path);
/// How deep arrays and objects may nest in a data file: far beyond any scene or recipe, well within the
/// stack of the loaders that walk them.
inline constexpr size_t MAX_JSON_DEPTH = 128;

/// Parses JSON text; `file` names it in the error (with the JSON pointer where it went wrong, when known:
/// too deep a nesting, a number beyond every type).
Json ParseJson(const std::string& text, const std::string& file);

/// A key as a JSON pointer token ("~" becomes "~0", "/" becomes "~1").
std::string EscapePointerToken(const std::string& key);

}  // namespace grondel
