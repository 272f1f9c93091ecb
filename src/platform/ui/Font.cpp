/*
 * Finds the font files and hands out opened fonts from one table shared by the whole program. The
 * first call to either public method starts SDL_ttf and settles both paths, and the outcome, good
 * or bad, is kept. After that Get opens a font once for each face and size. The table's mutex is
 * held through both steps.
 */
#include "platform/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/DataRoot.h"

namespace grondel {
namespace {

// SDL's path ends in a separator, so a folder name can be appended directly. Without one the
// result is empty and the search becomes relative to the working directory.
std::string BaseDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return dir;
}

std::string Find(const char* file) {
  const std::string candidates[] = {
      BaseDir() + "fonts/" + file,
      DataPath(std::string("fonts/") + file),
      std::string("/usr/share/fonts/truetype/dejavu/") + file,
      std::string("/usr/share/fonts/dejavu/") + file,
  };
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

// Paths are indexed 0 for regular and 1 for bold. The table owns the fonts, so callers must not
// close them.
struct FontTable {
  std::mutex mutex;
  bool initialised = false;
  bool failed = false;
  std::string paths[2];
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
};

FontTable& Table() {
  static FontTable* table = new FontTable();  // kept to the end: fonts may be used by late destructors
  return *table;
}

// The caller must hold the mutex. The flag is set before the attempt, so a failure is logged once
// and not tried again.
bool Initialise(FontTable& t) {
  if (t.initialised) return !t.failed;
  t.initialised = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("ui: cannot start the font renderer: ", TTF_GetError());
    t.failed = true;
    return false;
  }
  t.paths[0] = Find("DejaVuSans.ttf");
  t.paths[1] = Find("DejaVuSans-Bold.ttf");
  if (t.paths[0].empty()) {
    Log::Error("ui: no font found (DejaVuSans.ttf beside the program in fonts/, in data/fonts or in "
               "/usr/share/fonts/truetype/dejavu; "
               "install fonts-dejavu-core); texts will not be drawn");
    t.failed = true;
    return false;
  }
  if (t.paths[1].empty()) {
    Log::Warning("ui: no bold font found; bold text uses the regular face");
    t.paths[1] = t.paths[0];
  }
  return true;
}

}  // namespace

TTF_Font* Fonts::Get(bool bold, int pixelSize) {
  FontTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (!Initialise(t)) return nullptr;
  // Clamped before the key is made, so requests for 600 and 900 share the font of size 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(bold, pixelSize);
  auto it = t.fonts.find(key);
  if (it != t.fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(t.paths[bold ? 1 : 0].c_str(), pixelSize);
  if (!font) Log::ErrorOnce("ui.font", "ui: cannot open the font ", t.paths[bold ? 1 : 0], ": ", TTF_GetError());
  // A null is stored too, so a file that cannot be opened is not tried again at this size.
  t.fonts.emplace(key, font);
  return font;
}

std::string Fonts::RegularPath() {
  FontTable& t = Table();
  std::lock_guard lock(t.mutex);
  Initialise(t);
  return t.paths[0];
}

}  // namespace grondel
