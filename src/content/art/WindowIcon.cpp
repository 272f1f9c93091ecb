#include "content/art/WindowIcon.h"

#include "content/art/ArtSet.h"

namespace grondel::art {

RgbaImage WindowIcon::Make(const ArtSet& set, int scale) { return Scaled(set, SPRITE, scale); }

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
