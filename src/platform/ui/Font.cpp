#include "platform/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/DataRoot.h"

namespace grondel {
namespace {

constexpr const char* PIXEL_FACE = "DotGothic16-Regular.ttf";
constexpr int PIXEL_GRID = 16;

// SDL's path ends in a separator, so a folder name can be appended directly. Without one the
// result is empty and the search becomes relative to the working directory.
std::string BaseDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return dir;
}

std::string Find(const char* file, const char* systemDir) {
  const std::string candidates[] = {
      BaseDir() + "fonts/" + file,
      DataPath(std::string("fonts/") + file),
      std::string("/usr/share/fonts/truetype/") + systemDir + "/" + file,
      std::string("/usr/share/fonts/") + systemDir + "/" + file,
  };
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

struct FontTable {
  std::mutex mutex;
  bool initialised = false;
  bool failed = false;
  int grid = 0;
  std::string paths[2];
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
};

FontTable& Table() {
  static FontTable* table = new FontTable();  // kept to the end: fonts may be used by late destructors
  return *table;
}

bool Initialise(FontTable& t) {
  if (t.initialised) return !t.failed;
  t.initialised = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("ui: cannot start the font renderer: ", TTF_GetError());
    t.failed = true;
    return false;
  }
  const std::string pixel = Find(PIXEL_FACE, "dotgothic16");
  if (!pixel.empty()) {
    t.paths[0] = t.paths[1] = pixel;
    t.grid = PIXEL_GRID;
    Log::Info("ui: texts in the pixel face ", pixel);
    return true;
  }
  t.paths[0] = Find("DejaVuSans.ttf", "dejavu");
  t.paths[1] = Find("DejaVuSans-Bold.ttf", "dejavu");
  if (t.paths[0].empty()) {
    Log::Error("ui: no font found (", PIXEL_FACE, " or DejaVuSans.ttf beside the program in fonts/, in data/fonts "
               "or in /usr/share/fonts/truetype; install fonts-dotgothic16); texts will not be drawn");
    t.failed = true;
    return false;
  }
  Log::Warning("ui: no ", PIXEL_FACE, " found (install fonts-dotgothic16); texts use DejaVu Sans");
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
  pixelSize = std::clamp(pixelSize, 1, 512);
  // One pixel face serves both weights: bold is drawn, not opened.
  if (t.grid > 0) bold = false;
  const auto key = std::make_pair(bold, pixelSize);
  auto it = t.fonts.find(key);
  if (it != t.fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(t.paths[bold ? 1 : 0].c_str(), pixelSize);
  if (!font) Log::ErrorOnce("ui.font", "ui: cannot open the font ", t.paths[bold ? 1 : 0], ": ", TTF_GetError());
  t.fonts.emplace(key, font);
  return font;
}

std::string Fonts::RegularPath() {
  FontTable& t = Table();
  std::lock_guard lock(t.mutex);
  Initialise(t);
  return t.paths[0];
}

int Fonts::PixelGrid() {
  FontTable& t = Table();
  std::lock_guard lock(t.mutex);
  Initialise(t);
  return t.grid;
}

int Fonts::CrispSize(int pixelSize, int lower) {
  const int grid = PixelGrid();
  if (grid <= 0 || pixelSize * 4 < grid * 3) return pixelSize;
  // Nearest multiple, halves down: 24 px of a 16-dot face is drawn at 16, 25 at 32. Below one grid
  // there is no multiple left: the size itself.
  const int multiples = std::max(1, (pixelSize + grid / 2 - 1) / grid) - lower;
  return multiples >= 1 ? multiples * grid : pixelSize;
}

namespace {

// The pixel face at a multiple of its grid, drawn dot by dot from its rasterisation at twice the grid.
bool Dotted(int grid, int pixelSize) { return grid > 0 && pixelSize >= grid && pixelSize % grid == 0; }

}  // namespace

SDL_Surface* Fonts::Render(const std::string& text, bool bold, int pixelSize) {
  if (text.empty()) return nullptr;
  const int grid = PixelGrid();
  const SDL_Color white{255, 255, 255, 255};
  if (!Dotted(grid, pixelSize)) {
    TTF_Font* font = Get(bold, pixelSize);
    if (!font) return nullptr;
    return grid > 0 ? TTF_RenderUTF8_Solid(font, text.c_str(), white) : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  TTF_Font* font = Get(false, 2 * grid);
  if (!font) return nullptr;
  SDL_Surface* twice = TTF_RenderUTF8_Solid(font, text.c_str(), white);
  if (!twice) return nullptr;
  const int k = pixelSize / grid;
  const int dotsWide = twice->w / 2, dotsHigh = twice->h / 2;
  SDL_Surface* out = dotsWide > 0 && dotsHigh > 0
                         ? SDL_CreateRGBSurfaceWithFormat(0, dotsWide * k, dotsHigh * k, 32, SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
  if (out) {
    SDL_LockSurface(twice);
    SDL_LockSurface(out);
    const auto* in = static_cast<const uint8_t*>(twice->pixels);
    for (int dy = 0; dy < dotsHigh; ++dy) {
      for (int dx = 0; dx < dotsWide; ++dx) {
        // A dot covers the pixels 2d and 2d + 1; the second of them is inside it for every glyph.
        const bool on = in[static_cast<size_t>(2 * dy + 1) * twice->pitch + 2 * dx + 1] != 0;
        const Uint32 colour = on ? 0xFFFFFFFFu : 0x00FFFFFFu;
        for (int y = dy * k; y < (dy + 1) * k; ++y) {
          auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
          for (int x = dx * k; x < (dx + 1) * k; ++x) row[x] = colour;
        }
      }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(twice);
  }
  SDL_FreeSurface(twice);
  return out;
}

int Fonts::Width(const std::string& text, bool bold, int pixelSize) {
  if (text.empty()) return 0;
  const int grid = PixelGrid();
  const bool dotted = Dotted(grid, pixelSize);
  TTF_Font* font = dotted ? Get(false, 2 * grid) : Get(bold, pixelSize);
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return dotted ? w / 2 * (pixelSize / grid) : w;
}

Fonts::LineMetrics Fonts::Metrics(bool bold, int pixelSize) {
  const int grid = PixelGrid();
  const bool dotted = Dotted(grid, pixelSize);
  TTF_Font* font = dotted ? Get(false, 2 * grid) : Get(bold, pixelSize);
  if (!font) return {};
  if (!dotted) return {TTF_FontAscent(font), TTF_FontHeight(font), TTF_FontLineSkip(font)};
  const int k = pixelSize / grid;
  return {TTF_FontAscent(font) / 2 * k, TTF_FontHeight(font) / 2 * k,
          static_cast<int>(std::lround(TTF_FontLineSkip(font) * 0.5 * k))};
}

}  // namespace grondel
