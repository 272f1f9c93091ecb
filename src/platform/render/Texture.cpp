/*
 * Keeps two CPU images per texture: writes go to pixels_, drawing uses applied_, and Apply copies
 * the first over the second and raises the version. Create, Load and Copy fill both, so a new
 * texture can be drawn without an Apply. Both images store the top row first while callers count y
 * from the bottom; IndexOf converts.
 */
#include "platform/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace grondel {

// 0.5 gives 127.5 and rounds to 128; 1.2 gives 306 and is clamped to 255.
Color32 Color32::From(Color c) {
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Sizes below 1 become 1, so there is at least one texel. The pixel vectors can be sized from
// width_ and height_ because those are declared, and so initialised, before them.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_),
      applied_(pixels_.size()) {}

Texture::~Texture() { RenderDevice::ReleaseTexture(*this); }

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
  std::shared_ptr<Texture> t(new Texture(width, height));
  std::fill(t->pixels_.begin(), t->pixels_.end(), fill);
  t->applied_ = t->pixels_;
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("texture: cannot read \"", path, "\": ", IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("texture: cannot convert \"", path, "\": ", SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture(rgba->w, rgba->h));
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    // Steps by pitch, since a surface row may carry padding after its w texels.
    const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
    std::copy_n(reinterpret_cast<const Color32*>(src), rgba->w, t->pixels_.begin() + static_cast<size_t>(row) * rgba->w);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  t->applied_ = t->pixels_;
  return t;
}

// Takes pixels_ for both images, so writes not yet applied in the source are visible in the copy.
std::shared_ptr<Texture> Texture::Copy(const Texture& source) {
  std::shared_ptr<Texture> t(new Texture(source.width_, source.height_));
  t->pixels_ = source.pixels_;
  t->applied_ = source.pixels_;
  return t;
}

Color32 Texture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In a texture 3 wide and 4 high, (1, 0) is index (4 - 1 - 0) * 3 + 1 = 10, in the last stored
  // row.
  return pixels_[IndexOf(x, y)];
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[IndexOf(x, y)] = color;
}

void Texture::FillRect(int x, int y, int width, int height, Color32 color) {
  // x = -2 with width 5 fills columns 0 to 2; a rectangle wholly outside leaves the loops empty.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) pixels_[IndexOf(px, py)] = color;
  }
}

void Texture::Apply() {
  applied_ = pixels_;
  ++version_;
}

}  // namespace grondel
