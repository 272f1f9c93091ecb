/*
 * Copies pixels between indexed pictures and measures their opaque area, treating entry 0 as
 * nothing there.
 */
#include "content/art/IndexedImage.h"

#include <algorithm>

namespace grondel::art {

void IndexedImage::Blit(const IndexedImage& source, int x, int y, bool flipX) {
  for (int sy = 0; sy < source.Height(); ++sy) {
    for (int sx = 0; sx < source.Width(); ++sx) {
      // Only the column read is mirrored: in a source 4 wide, sx 0 reads column 3.
      const uint8_t v = source.At(flipX ? source.Width() - 1 - sx : sx, sy);
      if (v != TRANSPARENT) Set(x + sx, y + sy, v);
    }
  }
}

IndexedImage IndexedImage::Crop(int x, int y, int width, int height) const {
  IndexedImage out(width, height);
  for (int cy = 0; cy < height; ++cy) {
    for (int cx = 0; cx < width; ++cx) out.Set(cx, cy, At(x + cx, y + cy));
  }
  return out;
}

IndexedImage::Bounds IndexedImage::OpaqueBounds() const {
  // The extremes start inverted, so maxX is still -1 if no opaque pixel turns up, which is the
  // empty test below.
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (pixels_[Offset(x, y)] == TRANSPARENT) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace grondel::art
