#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "content/art/IndexedImage.h"
#include "content/art/Ramp.h"
#include "platform/core/Math.h"

namespace grondel::art {

/// Pixel-art drawing on an indexed picture, in picture coordinates (x right, y down, pixel (x, y) covers
/// [x, x+1) x [y, y+1)). Filled shapes take the pixels whose centres they contain, so a shape of a given
/// size always has the same pixel count wherever it sits.
class Painter {
 public:
  explicit Painter(IndexedImage& image) : image_(image) {}

  IndexedImage& Image() { return image_; }

  void Pixel(int x, int y, uint8_t index) { image_.Set(x, y, index); }
  /// A one-pixel line without doubled corners (Bresenham).
  void Line(int x0, int y0, int x1, int y1, uint8_t index);
  void FillRect(int x, int y, int width, int height, uint8_t index);
  void StrokeRect(int x, int y, int width, int height, uint8_t index);
  /// An ellipse centred at (cx, cy), which may sit between pixels.
  void FillEllipse(float cx, float cy, float rx, float ry, uint8_t index);
  /// The one-pixel rim of the ellipse (its pixels with a neighbour outside it).
  void StrokeEllipse(float cx, float cy, float rx, float ry, uint8_t index);
  /// A polygon of any shape (even-odd rule).
  void FillPolygon(std::span<const Vec2> points, uint8_t index);
  /// Mixes `b` into the pixels of the rectangle that already hold `a`, `level` sixteenths of them.
  void DitherRect(int x, int y, int width, int height, uint8_t a, uint8_t b, int level);
  /// A lit ball or egg: each pixel takes the ramp shade of its surface normal under `light`.
  void ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, const Light& light = {});
  /// Replaces every pixel of one entry by another.
  void Replace(uint8_t from, uint8_t to);

  /// Draws a one-pixel outline around everything opaque: each transparent pixel that touches an opaque
  /// one (sideways; also diagonally when `diagonal`) gets `index`.
  void Outline(uint8_t index, bool diagonal = false);

 private:
  /// The pixels a shape spanning [minX, maxX] × [minY, maxY] may touch, clipped to the image: a shape far
  /// outside it (coordinates of 1e9) costs nothing instead of a walk over a huge box.
  void ClipBox(float minX, float maxX, float minY, float maxY, int& x0, int& x1, int& y0, int& y1) const;

  IndexedImage& image_;
};

/// Whether the point lies inside the polygon (even-odd rule).
bool PolygonContains(std::span<const Vec2> points, Vec2 p);

}  // namespace grondel::art
