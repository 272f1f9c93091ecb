/*
 * Draws large landmarks such as mountains, castles and ruins from a kind, a size, the
 * environment's ramps and a seed. The drawing functions build their shapes as plain masks, let
 * WorldShapes::Shaded turn each mask into shades of a ramp, and lay the results over one another
 * from back to front. Small details such as lava, windows and craters are painted last, straight
 * into the shaded picture. Sizes are mostly fractions of the width and height, and variation comes
 * from noise fed with the seed.
 */
#include "content/art/WorldLandmarks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Painter.h"

namespace grondel::art {
namespace {

// Marks a pixel as part of a shape; the colour comes later from shading. Entry 0 clears a pixel
// again.
constexpr uint8_t MASK = 1;

// Painted pixels of the layer cover the base and unpainted ones let it show, so callers must add
// layers from back to front.
void Over(IndexedImage& base, const IndexedImage& layer) { base.Blit(layer, 0, 0); }

IndexedImage Mountain(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage mask(w, h), cap(w, h);
  std::vector<Vec2> pts{{0.0f, static_cast<float>(h)}};
  const int steps = 10;
  // With noise from 0 to 1, the peak lies between 45% and 55% of the width.
  const float peak = w * (0.45f + 0.1f * WorldShapes::Noise01(0, 21, seed));
  for (int i = 1; i < steps; ++i) {
    const float x = w * static_cast<float>(i) / steps;
    // Height falls with distance from the peak. For w = 100 and a peak at 50, x = 50 gives d = 0
    // and a point 4% down, while x = 10 gives d = 0.73 and a point about 74% down, before the
    // noise.
    const float d = std::fabs(x - peak) / (w * 0.55f);
    const float y = h * (0.04f + 0.96f * std::min(1.0f, d)) + (WorldShapes::Noise01(i, 22, seed) - 0.5f) * h * 0.08f;
    pts.push_back({x, std::clamp(y, 0.0f, static_cast<float>(h))});
  }
  pts.push_back({static_cast<float>(w), static_cast<float>(h)});
  Painter(mask).FillPolygon(pts, MASK);
  IndexedImage out = WorldShapes::Shaded(mask, r.far, 4);
  // The snowcap follows the top down to a ragged line.
  for (int x = 0; x < w; ++x) {
    // A column without any mountain ends with top = h, and then no snow is set.
    int top = 0;
    while (top < h && !mask.IsOpaque(x, top)) ++top;
    // Adding top back gives a snow line near 22% of the height whatever the slope: with h = 100, a
    // column starting at row 10 gets 12 rows plus noise, and one starting at row 30 gets none.
    const int depth = static_cast<int>(h * 0.22f) - (top * 1) + WorldShapes::Noise(x, 23, seed, 4);
    for (int y = top; y < top + depth && y < h; ++y) cap.Set(x, y, MASK);
  }
  Over(out, WorldShapes::Shaded(cap, r.snow, 2));
  // A ridge line in shadow from the peak down to the right.
  for (int y = static_cast<int>(h * 0.1f); y < h; ++y) {
    // The line moves right 0.35 pixels per row, so 40 rows below its start it is 14 pixels right
    // of the peak. Snow is left uncovered.
    const int x = static_cast<int>(peak + (y - h * 0.1f) * 0.35f);
    if (mask.IsOpaque(x, y) && !cap.IsOpaque(x, y)) out.Set(x, y, r.far.At(3));
  }
  return out;
}

IndexedImage Volcano(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage mask(w, h), lava(w, h), smoke(w, h);
  const float craterL = w * 0.4f, craterR = w * 0.58f, top = h * 0.3f;
  // The third point sits 3 rows below the rim and forms the dip of the crater.
  const Vec2 cone[] = {{0.0f, static_cast<float>(h)}, {craterL, top}, {w * 0.47f, top + 3.0f}, {craterR, top}, {static_cast<float>(w), static_cast<float>(h)}};
  Painter(mask).FillPolygon(cone, MASK);
  Painter s(smoke);
  // Going up, the puffs drift right and widen, from a radius of 6% of the width to 14%. They are
  // shaded first, so the cone hides their lower parts.
  for (int i = 0; i < 5; ++i) {
    const float y = top - 4.0f - i * h * 0.06f;
    s.FillEllipse(w * 0.49f + i * w * 0.04f + (WorldShapes::Noise01(i, 24, seed) - 0.5f) * 4.0f, y, w * (0.06f + i * 0.02f), h * 0.05f, MASK);
  }
  IndexedImage out = WorldShapes::Shaded(smoke, r.rock, 3);
  Over(out, WorldShapes::Shaded(mask, r.far, 4));
  // Lava runs down from the crater.
  Painter l(lava);
  // The streams start at 20%, 50% and 80% of the crater's width and end at 60%, 72% and 84% of the
  // height. The first wanders left, the others right.
  for (int k = 0; k < 3; ++k) {
    int x = static_cast<int>(craterL + (craterR - craterL) * (0.2f + 0.3f * k));
    for (int y = static_cast<int>(top) + 1; y < h * (0.6f + 0.12f * k); ++y) {
      l.FillRect(x, y, 2, 1, MASK);
      if (WorldShapes::Noise(y, 25 + k, seed, 3) == 0) x += k == 0 ? -1 : 1;
    }
  }
  for (int x = static_cast<int>(craterL); x <= static_cast<int>(craterR); ++x) l.FillRect(x, static_cast<int>(top), 1, 2, MASK);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Testing the cone's mask cuts off lava that would hang in the air at the rim or beside the
      // slope.
      if (lava.IsOpaque(x, y) && mask.IsOpaque(x, y)) out.Set(x, y, y < top + 4 ? r.accent.Lightest() : r.accent.At(1));
    }
  }
  return out;
}

/// Keeps and towers with crenellations on a hill; `dark` makes the spiked fortress of the lair.
IndexedImage Castle(int w, int h, const WorldRamps& r, int seed, bool dark) {
  IndexedImage hill(w, h), walls(w, h);
  Painter hp(hill), wp(walls);
  // Centred on the bottom edge, so just the upper half shows; at 110% of the width it runs off
  // both sides.
  hp.FillEllipse(w * 0.5f, static_cast<float>(h), w * 0.55f, h * 0.28f, MASK);
  // The walls end at 78% of the height while the hill's crown is at 72%, so no gap shows between
  // them.
  const int base = static_cast<int>(h * 0.78f);
  // Fractions of the picture: x is the tower's centre, and height is measured up from `base`.
  struct Tower { float x, width, height; };
  const Tower towers[] = {{0.22f, 0.12f, 0.5f}, {0.5f, 0.2f, 0.78f}, {0.76f, 0.13f, 0.56f}};
  wp.FillRect(static_cast<int>(w * 0.2f), static_cast<int>(h * 0.5f), static_cast<int>(w * 0.6f), base - static_cast<int>(h * 0.5f), MASK);
  for (const Tower& t : towers) {
    const int tw = static_cast<int>(w * t.width), tx = static_cast<int>(w * t.x) - tw / 2;
    const int ty = base - static_cast<int>(h * t.height);
    wp.FillRect(tx, ty, tw, base - ty, MASK);
    if (dark) {
      const Vec2 spike[] = {{static_cast<float>(tx), static_cast<float>(ty)}, {tx + tw * 0.5f, ty - h * 0.14f}, {static_cast<float>(tx + tw), static_cast<float>(ty)}};
      wp.FillPolygon(spike, MASK);
    } else {
      // Blocks 2 wide at steps of 3 leave gaps of one pixel.
      for (int x = tx; x < tx + tw; x += 3) wp.FillRect(x, ty - 2, 2, 2, MASK);
    }
  }
  for (int x = static_cast<int>(w * 0.2f); x < static_cast<int>(w * 0.8f); x += 3) wp.FillRect(x, static_cast<int>(h * 0.5f) - 2, 2, 2, MASK);
  IndexedImage out = WorldShapes::Shaded(hill, r.foliage, 3);
  Over(out, WorldShapes::Shaded(walls, r.far, 2));
  // Lit windows and the gate.
  for (const Tower& t : towers) {
    const int x = static_cast<int>(w * t.x);
    for (int k = 0; k < 3; ++k) {
      const int y = base - static_cast<int>(h * t.height) + 5 + k * 7;
      // Windows stay clear of the wall's foot. Adding x to the seed gives the towers different
      // patterns of lit windows.
      if (y < base - 4 && WorldShapes::Noise(k, 26, seed + x, 4) != 0) Painter(out).FillRect(x - 1, y, 2, 3, r.accent.At(dark ? 1 : 0));
    }
  }
  Painter(out).FillEllipse(w * 0.5f, static_cast<float>(base), 3.0f, 5.0f, r.far.Darkest());
  return out;
}

/// A broken tower before a large pale moon.
IndexedImage MoonTower(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage moon(w, h), tower(w, h);
  // Both radii use the width, which keeps the moon round in a picture of any proportions.
  Painter(moon).FillEllipse(w * 0.62f, h * 0.3f, w * 0.26f, w * 0.26f, MASK);
  const int tw = std::max(8, w / 5), tx = static_cast<int>(w * 0.38f);
  Painter tp(tower);
  tp.FillRect(tx, static_cast<int>(h * 0.25f), tw, h - static_cast<int>(h * 0.25f), MASK);
  tp.FillRect(tx - 3, h - 6, tw + 6, 6, MASK);
  for (int x = tx; x < tx + tw; ++x) {
    const int cut = WorldShapes::Noise(x, 27, seed, 7);
    // Clears a different number of rows per column for a jagged top. This has to precede shading,
    // so that the shading follows the broken edge.
    for (int y = static_cast<int>(h * 0.25f); y < h * 0.25f + cut; ++y) tower.Set(x, y, 0);
  }
  IndexedImage out = WorldShapes::Shaded(moon, r.snow, 5);
  // Craters on the moon.
  for (int i = 0; i < 5; ++i) {
    const float cx = w * (0.5f + 0.25f * WorldShapes::Noise01(i, 28, seed)), cy = h * (0.15f + 0.3f * WorldShapes::Noise01(i, 29, seed));
    // Spots whose centre misses the moon are dropped, so fewer than five may appear.
    if (moon.IsOpaque(static_cast<int>(cx), static_cast<int>(cy))) Painter(out).FillEllipse(cx, cy, 2.0f, 1.5f, r.snow.At(2));
  }
  Over(out, WorldShapes::Shaded(tower, r.far, 2));
  Painter(out).FillRect(tx + tw / 2 - 1, static_cast<int>(h * 0.5f), 2, 4, r.accent.At(0));
  return out;
}

/// A ruined temple: steps, a row of columns, half a pediment.
IndexedImage Temple(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  p.FillRect(0, h - 4, w, 4, MASK);
  p.FillRect(3, h - 7, w - 6, 3, MASK);
  const int cols = 5;
  const int colW = std::max(3, w / 12);
  const int top = static_cast<int>(h * 0.3f);
  for (int i = 0; i < cols; ++i) {
    // Multiplying before dividing keeps the spacing even: w = 72 gives columns 6 wide at 6, 19,
    // 33, 46 and 60, the last ending 6 pixels from the edge.
    const int x = 6 + i * (w - 12 - colW) / (cols - 1);
    // The fourth column alone is broken, losing h / 6 rows from its top plus up to h / 3 more.
    const int broken = i == 3 ? WorldShapes::Noise(i, 30, seed, h / 3) + h / 6 : 0;
    p.FillRect(x, top + broken, colW, h - 7 - top - broken, MASK);
  }
  p.FillRect(3, top - 4, static_cast<int>(w * 0.62f), 4, MASK);
  // The gable climbs to its tip at mid-width, then stops at 65% in an upright broken edge with 30%
  // of the tip's height above the beam.
  const Vec2 pediment[] = {{3.0f, top - 4.0f}, {w * 0.5f, 2.0f}, {w * 0.65f, top - 4.0f - (top - 6) * 0.3f}, {w * 0.65f, top - 4.0f}};
  p.FillPolygon(pediment, MASK);
  IndexedImage out = WorldShapes::Shaded(mask, r.far, 2);
  return out;
}

}  // namespace

// Must list the same kinds as Draw, so a new landmark needs a line in both.
bool WorldLandmarks::IsKind(const std::string& kind) {
  return kind == "mountain" || kind == "volcano" || kind == "castle" || kind == "fortress" || kind == "moontower" ||
         kind == "temple";
}

// A kind not listed gives a blank picture of the requested size instead of an error, so check with
// IsKind first.
IndexedImage WorldLandmarks::Draw(const std::string& kind, int w, int h, const WorldRamps& r, int seed) {
  if (kind == "mountain") return Mountain(w, h, r, seed);
  if (kind == "volcano") return Volcano(w, h, r, seed);
  if (kind == "castle") return Castle(w, h, r, seed, false);
  if (kind == "fortress") return Castle(w, h, r, seed, true);
  if (kind == "moontower") return MoonTower(w, h, r, seed);
  if (kind == "temple") return Temple(w, h, r, seed);
  return IndexedImage(w, h);
}

}  // namespace grondel::art
