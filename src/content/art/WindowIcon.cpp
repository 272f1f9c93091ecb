#include "content/art/WindowIcon.h"

#include <algorithm>
#include <cmath>

#include "content/art/ArtSet.h"

namespace grondel::art {
namespace {

/// Where a box `size` pixels long starts when centred on a square of `side`, in whole pixels.
int Centred(int side, int size) { return (side - size) / 2; }

/// Whether a box of `width` × `height` centred on a square of `side` has its four corners in the safe zone.
bool FitsTheSafeZone(int side, int width, int height) {
  const double centre = side / 2.0, radius = WindowIcon::SAFE_ZONE * side;
  const double left = Centred(side, width), top = Centred(side, height);
  const double dx = std::max(centre - left, left + width - centre);
  const double dy = std::max(centre - top, top + height - centre);
  return std::hypot(dx, dy) <= radius;
}

}  // namespace

RgbaImage WindowIcon::Make(const ArtSet& set, int scale) { return Scaled(set, SPRITE, scale); }

int WindowIcon::MaskableScale(const ArtSet& set, int side) {
  const SpriteArt* sprite = set.FindSprite(SPRITE);
  if (!sprite || side < 1) return 0;
  const IndexedImage::Bounds box = sprite->image.OpaqueBounds();
  if (box.IsEmpty()) return 0;
  for (int scale = side / std::max(box.width, box.height); scale >= 1; --scale) {
    if (FitsTheSafeZone(side, box.width * scale, box.height * scale)) return scale;
  }
  return 0;
}

RgbaImage WindowIcon::Maskable(const ArtSet& set, int side) {
  RgbaImage out;
  const int scale = MaskableScale(set, side);
  if (scale == 0) return out;
  const SpriteArt& sprite = *set.FindSprite(SPRITE);
  const IndexedImage::Bounds box = sprite.image.OpaqueBounds();
  const Palette& palette = set.PaletteOf(sprite);
  out.width = out.height = side;
  out.pixels.resize(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  for (size_t at = 0; at < out.pixels.size(); at += 4) {
    std::copy(BACKGROUND.begin(), BACKGROUND.end(), out.pixels.begin() + static_cast<std::ptrdiff_t>(at));
  }
  const int left = Centred(side, box.width * scale), top = Centred(side, box.height * scale);
  for (int y = 0; y < box.height * scale; ++y) {
    for (int x = 0; x < box.width * scale; ++x) {
      const uint8_t index = sprite.image.At(box.x + x / scale, box.y + y / scale);
      if (index == IndexedImage::TRANSPARENT) continue;
      // Laid over the background, so that the icon stays opaque whatever the palette's alpha.
      const auto bytes = Palette::ToBytes(palette.At(index));
      const size_t at = (static_cast<size_t>(top + y) * static_cast<size_t>(side) + static_cast<size_t>(left + x)) * 4;
      const int alpha = bytes[3];
      for (size_t c = 0; c < 3; ++c) {
        out.pixels[at + c] = static_cast<uint8_t>((bytes[c] * alpha + BACKGROUND[c] * (255 - alpha) + 127) / 255);
      }
    }
  }
  return out;
}

RgbaImage WindowIcon::Scaled(const ArtSet& set, const std::string& name, int scale) {
  RgbaImage out;
  const SpriteArt* sprite = set.FindSprite(name);
  if (!sprite || scale < 1) return out;
  const IndexedImage& image = sprite->image;
  const Palette& palette = set.PaletteOf(*sprite);
  out.width = image.Width() * scale;
  out.height = image.Height() * scale;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t index = image.At(x / scale, y / scale);
      if (index == IndexedImage::TRANSPARENT) continue;
      const auto bytes = Palette::ToBytes(palette.At(index));
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4;
      for (size_t c = 0; c < 4; ++c) out.pixels[at + c] = bytes[c];
    }
  }
  return out;
}

}  // namespace grondel::art
