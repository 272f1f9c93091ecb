#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace grondel::art {

// `err` weighs the steps in x and y against each other, which works for every slope and direction.
// From (0, 0) to (3, 1) it starts at 3 - 1 = 2 and sets (0, 0), (1, 0), (2, 1) and (3, 1).
void Painter::Line(int x0, int y0, int x1, int y1, uint8_t index) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    image_.Set(x0, y0, index);
    // Tested after the pixel is set, so both ends are drawn and a line of no length still gives
    // one pixel.
    if (x0 == x1 && y0 == y1) break;
    // Both tests below must use this one value; reading `err` again after the x step would spoil
    // the decision for y.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Painter::FillRect(int x, int y, int width, int height, uint8_t index) {
  for (int py = y; py < y + height; ++py) {
    for (int px = x; px < x + width; ++px) image_.Set(px, py, index);
  }
}

void Painter::StrokeRect(int x, int y, int width, int height, uint8_t index) {
  // Without this, a width of 0 would still draw columns at x and x - 1 in the second loop.
  if (width <= 0 || height <= 0) return;
  for (int px = x; px < x + width; ++px) {
    image_.Set(px, y, index);
    image_.Set(px, y + height - 1, index);
  }
  for (int py = y; py < y + height; ++py) {
    image_.Set(x, py, index);
    image_.Set(x + width - 1, py, index);
  }
}

namespace {

// Tests the pixel's centre, so cx 2 with rx 2 covers columns 0 to 3 near the middle: column 0
// gives -0.75 and column 4 gives 1.25. The radius check also keeps the divisions away from zero.
bool InEllipse(float cx, float cy, float rx, float ry, int x, int y) {
  if (rx <= 0.0f || ry <= 0.0f) return false;
  const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
  const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

}  // namespace

// Both ends are inclusive. A shape wholly outside leaves the start past the end, so the callers'
// loops do not run: minX 20 on an image 16 wide gives x0 20 and x1 15.
void Painter::ClipBox(float minX, float maxX, float minY, float maxY, int& x0, int& x1, int& y0, int& y1) const {
  x0 = std::max(0, math::FloorToInt(minX));
  x1 = std::min(image_.Width() - 1, math::CeilToInt(maxX));
  y0 = std::max(0, math::FloorToInt(minY));
  y1 = std::min(image_.Height() - 1, math::CeilToInt(maxY));
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, uint8_t index) {
  int x0, x1, y0, y1;
  ClipBox(cx - rx, cx + rx, cy - ry, cy + ry, x0, x1, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (InEllipse(cx, cy, rx, ry, x, y)) image_.Set(x, y, index);
    }
  }
}

void Painter::StrokeEllipse(float cx, float cy, float rx, float ry, uint8_t index) {
  int x0, x1, y0, y1;
  ClipBox(cx - rx, cx + rx, cy - ry, cy + ry, x0, x1, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!InEllipse(cx, cy, rx, ry, x, y)) continue;
      // The neighbours are tested against the ellipse and not the image, so an ellipse cut off by
      // the image border gets no false rim along the cut.
      const bool rim = !InEllipse(cx, cy, rx, ry, x - 1, y) || !InEllipse(cx, cy, rx, ry, x + 1, y) ||
                       !InEllipse(cx, cy, rx, ry, x, y - 1) || !InEllipse(cx, cy, rx, ry, x, y + 1);
      if (rim) image_.Set(x, y, index);
    }
  }
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. An
// empty polygon gives false, because the loop never runs.
bool PolygonContains(std::span<const Vec2> points, Vec2 p) {
  bool inside = false;
  const size_t n = points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = points[i], b = points[j];
    // Comparing with > at both ends counts a corner shared by two edges consistently, and it skips
    // level edges, so the division below never has a zero divisor.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

void Painter::FillPolygon(std::span<const Vec2> points, uint8_t index) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vec2& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int x0, x1, y0, y1;
  ClipBox(minX, maxX, minY, maxY, x0, x1, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (PolygonContains(points, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) image_.Set(x, y, index);
    }
  }
}

void Painter::DitherRect(int x, int y, int width, int height, uint8_t a, uint8_t b, int level) {
  for (int py = y; py < y + height; ++py) {
    for (int px = x; px < x + width; ++px) {
      if (image_.At(px, py) == a && Dither(px, py, level)) image_.Set(px, py, b);
    }
  }
}

void Painter::ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, const Light& light) {
  int x0, x1, y0, y1;
  ClipBox(cx - rx, cx + rx, cy - ry, cy + ry, x0, x1, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!InEllipse(cx, cy, rx, ry, x, y)) continue;
      const float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
      // Picture y runs down while the normal's y points up, hence the minus sign.
      const float ny = -(static_cast<float>(y) + 0.5f - cy) / ry;
      // Completes the normal to length 1, facing the viewer: nx 0.6 and ny 0 give 0.8. The max
      // stops a rounding error at the rim from sending a negative number to the square root.
      const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
      image_.Set(x, y, ramp.Pick(light.Of(nx, ny, nz)));
    }
  }
}

void Painter::Replace(uint8_t from, uint8_t to) {
  for (int y = 0; y < image_.Height(); ++y) {
    for (int x = 0; x < image_.Width(); ++x) {
      if (image_.At(x, y) == from) image_.Set(x, y, to);
    }
  }
}

void Painter::Outline(uint8_t index, bool diagonal) {
  // The tests read this copy. Reading the image being drawn would count fresh rim pixels as
  // opaque, and the rim would spread to the right and down.
  const IndexedImage before = image_;
  for (int y = 0; y < image_.Height(); ++y) {
    for (int x = 0; x < image_.Width(); ++x) {
      if (before.IsOpaque(x, y)) continue;
      bool touches = before.IsOpaque(x - 1, y) || before.IsOpaque(x + 1, y) || before.IsOpaque(x, y - 1) ||
                     before.IsOpaque(x, y + 1);
      // A lone opaque pixel with room around it gets 4 rim pixels, or 8 with `diagonal`.
      if (!touches && diagonal) {
        touches = before.IsOpaque(x - 1, y - 1) || before.IsOpaque(x + 1, y - 1) || before.IsOpaque(x - 1, y + 1) ||
                  before.IsOpaque(x + 1, y + 1);
      }
      if (touches) image_.Set(x, y, index);
    }
  }
}

}  // namespace grondel::art
