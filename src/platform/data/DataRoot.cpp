#include "platform/data/DataRoot.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace grondel {
namespace {

std::mutex rootMutex;
std::string root;

std::string DefaultRoot() {
  if (char* base = SDL_GetBasePath()) {
    std::string beside = std::string(base) + "data";
    SDL_free(base);
    if (std::filesystem::is_directory(beside)) return beside;
  }
#ifdef GRONDEL_SOURCE_DIR
  return std::string(GRONDEL_SOURCE_DIR) + "/data";
#else
  return "data";
#endif
}

}  // namespace

std::string DataRoot() {
  std::lock_guard lock(rootMutex);
  if (root.empty()) root = DefaultRoot();
  return root;
}

void SetDataRoot(std::string folder) {
  std::lock_guard lock(rootMutex);
  root = std::move(folder);
}

std::string DataPath(const std::string& relative) { return DataRoot() + "/" + relative; }

Json ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text, nullptr, true, true);
  } catch (const Json::parse_error& e) {
    throw DataError(file, "", std::string("not valid JSON: ") + e.what());
  }
}

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataError(path, "", "cannot read the file");
  return ParseJson(text.str(), path);
}

}  // namespace grondel
