#include "platform/files/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"

namespace grondel {

bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("cannot write ", path, ": the picture's size does not match its pixels");
    return false;
  }
  if (const std::string problem = Files::CheckOutputFile(path); !problem.empty()) {
    Log::Error("cannot write ", path, ": ", problem);
    return false;
  }
  // The surface only borrows the pixels; SDL_image reads them while it encodes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("cannot write ", path, ": ", SDL_GetError());
    return false;
  }
  // Written beside the target and renamed over it, so a failed write never leaves half a picture.
  const std::string temporary = path + ".part";
  bool ok = IMG_SavePNG(surface, temporary.c_str()) == 0;
  if (!ok) Log::Error("cannot write ", path, ": ", IMG_GetError());
  SDL_FreeSurface(surface);
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
      Log::Error("cannot write ", path, ": ", ec.message());
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

}  // namespace grondel
