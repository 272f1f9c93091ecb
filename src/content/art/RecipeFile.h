#pragma once

#include <string>

#include "platform/data/DataRoot.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"

namespace grondel::art {

/// Reads a recipe file of data/ into a described record. A fault raises DataError with the file and the
/// JSON pointer.
template <Described T>
T LoadRecipe(const std::string& relativePath) {
  const std::string path = DataPath(relativePath);
  T recipe;
  ReadInto(ReadJsonFile(path), recipe, path, false);
  return recipe;
}

}  // namespace grondel::art
