#include "content/art/WorldShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/Painter.h"
#include "content/art/WorldLandmarks.h"

namespace grondel::art {
namespace {

// Masks are read through IsOpaque alone, so this value marks a pixel as part of the shape and is
// never shown as a colour. Writing 0 cuts pixels out again.
constexpr uint8_t MASK = 1;

/// Copies the opaque pixels of `layer` over `base`.
void Over(IndexedImage& base, const IndexedImage& layer) { base.Blit(layer, 0, 0); }

// --- standing objects ---------------------------------------------------------------------------------

/// A canopy of overlapping balls over a trunk: broad-leaved trees.
IndexedImage Tree(int w, int h, const WorldRamps& r, int seed, bool giant) {
  // Trunk and crown need separate masks because each is shaded with its own ramp, and because the
  // edges of one must not bend the shading of the other.
  IndexedImage trunk(w, h), crown(w, h);
  Painter t(trunk), c(crown);
  const float cx = w * 0.5f;
  const int trunkW = std::max(2, w / (giant ? 7 : 6));
  // The trunk begins 1.2 crown radii down, which is inside the crown, so no gap can open between
  // them. For a 40 × 60 tree the radius is 19.2 and the trunk starts at row 23, while the middle
  // ball reaches down to about row 34.
  const int trunkTop = static_cast<int>(std::min(w * 0.48f, h * 0.36f) * 1.2f);
  t.FillRect(static_cast<int>(cx) - trunkW / 2, trunkTop, trunkW, h - trunkTop, MASK);
  if (giant) {
    // Roots spreading at the foot, and two boughs.
    const Vec2 roots[] = {{cx - trunkW * 1.6f, static_cast<float>(h)}, {cx - trunkW * 0.5f, h - trunkW * 1.5f},
                          {cx + trunkW * 0.5f, h - trunkW * 1.5f}, {cx + trunkW * 1.6f, static_cast<float>(h)}};
    t.FillPolygon(roots, MASK);
    // Each bough is one line drawn twice, a row apart, to make it two pixels thick. It rises 12
    // rows on its way out from the trunk.
    for (int side : {-1, 1}) {
      for (int k = 0; k < 2; ++k) {
        t.Line(static_cast<int>(cx), trunkTop + 6 + k, static_cast<int>(cx + side * w * 0.28f), trunkTop - 6 + k, MASK);
      }
    }
  }
  // A round crown: a big ball in the middle ringed by smaller ones, so its outline is bumpy but whole.
  const float crownR = std::min(w * 0.48f, h * 0.36f);
  const float crownY = crownR + 1.0f;
  c.FillEllipse(cx, crownY, crownR * 0.8f, crownR * 0.72f, MASK);
  const int balls = giant ? 11 : 7;
  for (int i = 0; i < balls; ++i) {
    // The noise moves a ball by less than half a step around the ring, so the balls keep their
    // order. With 7 balls a step is about 51 degrees and the shift stays under 26.
    const float a = 2.0f * math::PI * (static_cast<float>(i) + 0.5f * WorldShapes::Noise01(i, 1, seed)) / static_cast<float>(balls);
    const float rad = crownR * (0.38f + 0.12f * WorldShapes::Noise01(i, 3, seed));
    // A larger ball sits closer to the middle, since its own radius is taken off the ring's. The
    // outer reach therefore stays near crownR whatever size the noise picks.
    const float bx = cx + std::cos(a) * (crownR - rad) * 1.05f;
    const float by = crownY + std::sin(a) * (crownR - rad) * 0.85f;
    c.FillEllipse(bx, by, rad, rad * 0.9f, MASK);
  }
  const float crownH = crownY + crownR;
  IndexedImage out = WorldShapes::Shaded(trunk, r.wood, 2);
  // The crown goes on second so that it covers the top of the trunk.
  Over(out, WorldShapes::Shaded(crown, r.foliage, giant ? 4 : 3));
  // Leaf clusters: a few darker dabs inside the crown.
  for (int i = 0; i < balls * 3; ++i) {
    const int x = WorldShapes::Noise(i, 7, seed, w), y = WorldShapes::Noise(i, 8, seed, static_cast<int>(crownH));
    (void)cx;
    // The positions are drawn from the whole box around the crown, so some miss it and are
    // dropped. Testing two diagonal neighbours as well keeps the dabs off those edges and away
    // from the highlight and outline.
    if (crown.IsOpaque(x, y) && crown.IsOpaque(x + 1, y + 1) && crown.IsOpaque(x - 1, y - 1)) out.Set(x, y, r.foliage.At(2));
  }
  return out;
}

/// Tiers of needles narrowing to a point: conifers.
IndexedImage Pine(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage trunk(w, h), crown(w, h);
  Painter t(trunk), c(crown);
  const float cx = w * 0.5f;
  t.FillRect(static_cast<int>(cx) - 1, h - h / 6, 3, h / 6, MASK);
  // The noise adds 0 or 1, giving three or four tiers.
  const int tiers = 3 + WorldShapes::Noise(0, 0, seed, 2);
  for (int i = 0; i < tiers; ++i) {
    // Each tier starts lower, ends lower and is wider than the one before, and they overlap. With
    // three tiers the first spans 0.08 to 0.55 of the height and the second 0.15 to 0.71. The last
    // always ends at 0.88 with the full width, which covers the top of the trunk at about 0.83.
    const float top = h * (0.08f + 0.22f * static_cast<float>(i) / static_cast<float>(tiers));
    const float bottom = h * (0.38f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(tiers));
    const float half = w * (0.22f + 0.28f * static_cast<float>(i + 1) / static_cast<float>(tiers));
    // The two inner points sit two pixels above the outer ones, so the needles droop at the tips.
    const Vec2 tier[] = {{cx, top}, {cx + half, bottom}, {cx + half * 0.3f, bottom - 2.0f}, {cx - half * 0.3f, bottom - 2.0f}, {cx - half, bottom}};
    c.FillPolygon(tier, MASK);
  }
  IndexedImage out = WorldShapes::Shaded(trunk, r.wood, 1);
  Over(out, WorldShapes::Shaded(crown, r.foliage, 2));
  return out;
}

/// A low rounded mass: bushes, haystacks.
IndexedImage Bush(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  const int balls = 3;
  for (int i = 0; i < balls; ++i) {
    // The balls sit at 0.28, 0.50 and 0.72 of the width, each moved by at most 1.5 pixels, and the
    // middle one is made 15 % larger so the mass peaks there.
    const float bx = w * (0.28f + 0.22f * static_cast<float>(i)) + (WorldShapes::Noise01(i, 4, seed) - 0.5f) * 3.0f;
    const float rad = h * (0.45f + 0.15f * WorldShapes::Noise01(i, 5, seed)) * (i == 1 ? 1.15f : 1.0f);
    p.FillEllipse(bx, h - rad * 0.8f, std::min(rad * 1.1f, w * 0.3f), rad, MASK);
  }
  // The balls reach below the picture and would end in a wide cut. Clearing the last row first and
  // then laying a base 70 % wide tucks the foot in; in the other order the base would lose its
  // bottom row.
  p.FillRect(0, h - 1, w, 1, 0);
  p.FillRect(static_cast<int>(w * 0.15f), h - 2, static_cast<int>(w * 0.7f), 2, MASK);
  return WorldShapes::Shaded(mask, ramp, 3);
}

/// An irregular boulder.
IndexedImage Rock(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  std::vector<Vec2> points;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    // The angle runs over half a circle from the left foot to the right one, so both ends lie on
    // the bottom edge and the boulder stands flat. The factor k pulls each point in by up to a
    // quarter: at a height of 20 the top point falls between rows 0 and 5.
    const float a = math::PI * static_cast<float>(i) / static_cast<float>(n - 1);
    const float k = 0.75f + 0.25f * WorldShapes::Noise01(i, 6, seed);
    points.push_back({w * 0.5f - std::cos(a) * w * 0.5f * k, h - std::sin(a) * h * k});
  }
  Painter(mask).FillPolygon(points, MASK);
  IndexedImage out = WorldShapes::Shaded(mask, ramp, 3);
  // A crack.
  int x = static_cast<int>(w * (0.35f + 0.3f * WorldShapes::Noise01(0, 9, seed))), y = static_cast<int>(h * 0.35f);
  // The crack goes down one row at a time and sideways by -1, 0 or 1. It is tested against the
  // mask, so steps that stray outside the boulder paint nothing.
  for (int i = 0; i < h / 3; ++i) {
    if (mask.IsOpaque(x, y) && mask.IsOpaque(x + 1, y)) out.Set(x, y, ramp.At(ramp.Count() - 1));
    x += WorldShapes::Noise(i, 10, seed, 3) - 1;
    ++y;
  }
  return out;
}

/// A bare, forked trunk: dead or burnt trees.
IndexedImage DeadTree(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  const int cx = w / 2;
  p.FillRect(cx - 1, h / 3, 3, h - h / 3, MASK);
  p.FillRect(cx - 2, h - 3, 5, 3, MASK);
  const int branches = 4;
  // Branches alternate left and right and leave the trunk lower each time: at a height of 40 they
  // fork at rows 13, 18, 23 and 28. Each is doubled for thickness and ends in a short single-pixel
  // twig.
  for (int i = 0; i < branches; ++i) {
    const int side = i % 2 == 0 ? -1 : 1;
    const int y0 = h / 3 + i * (h / 8);
    const int x1 = cx + side * (w / 3 + WorldShapes::Noise(i, 11, seed, w / 6 + 1));
    const int y1 = y0 - h / 5 - WorldShapes::Noise(i, 12, seed, h / 8 + 1);
    p.Line(cx, y0, x1, y1, MASK);
    p.Line(cx, y0 + 1, x1, y1 + 1, MASK);
    p.Line(x1, y1, x1 + side * 2, y1 - 3, MASK);
  }
  p.Line(cx, h / 3, cx + 1, 1, MASK);
  p.Line(cx + 1, h / 3, cx + 2, 2, MASK);
  return WorldShapes::Shaded(mask, ramp, 1);
}

/// A fluted column, broken off at the top.
IndexedImage Column(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  // The shaft is two pixels narrower than the base on each side, but never thinner than four
  // pixels, so it can still hold a flute.
  const int shaft = std::max(4, w - 4);
  const int left = (w - shaft) / 2;
  p.FillRect(0, h - 3, w, 3, MASK);                  // base
  p.FillRect(left, 3, shaft, h - 6, MASK);           // shaft
  // Cutting the mask before it is shaded lets the broken rim catch light like any other edge.
  for (int x = left; x < left + shaft; ++x) {        // jagged break
    const int cut = WorldShapes::Noise(x, 13, seed, 4);
    for (int y = 3; y < 3 + cut; ++y) mask.Set(x, y, 0);
  }
  IndexedImage out = WorldShapes::Shaded(mask, ramp, 2);
  // Flutes start at row 8, below the deepest break, which leaves the shaft standing from row 6 at
  // the latest. They are written straight into the picture and would otherwise fill removed
  // pixels. The min keeps the index valid for a short ramp.
  for (int x = left + 2; x < left + shaft - 1; x += 3) {
    for (int y = 8; y < h - 4; ++y) out.Set(x, y, ramp.At(std::min(ramp.Count() - 1, 3)));
  }
  return out;
}

/// Sharp shards standing out of the ground.
IndexedImage Crystal(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  // The middle shard is upright, wider and reaches the top row. The outer two start 0.3 to 0.5 of
  // the height down and lean away from it. All share one mask, so they are shaded as a single
  // cluster.
  for (int i = 0; i < 3; ++i) {
    const float bx = w * (0.3f + 0.2f * static_cast<float>(i));
    const float top = i == 1 ? 0.0f : h * (0.3f + 0.2f * WorldShapes::Noise01(i, 14, seed));
    const float half = w * (i == 1 ? 0.2f : 0.14f);
    const float lean = (static_cast<float>(i) - 1.0f) * w * 0.12f;
    const Vec2 shard[] = {{bx + lean, top}, {bx + half, h * 0.75f}, {bx, static_cast<float>(h)}, {bx - half, h * 0.75f}};
    p.FillPolygon(shard, MASK);
  }
  IndexedImage out = WorldShapes::Shaded(mask, ramp, 2);
  for (int y = 2; y < h - 2; ++y) {  // a shine along the middle shard
    const int x = static_cast<int>(w * 0.5f - 1 + (h - y) * 0.0f);
    // Skipping each third row breaks the shine into short glints: rows 2, 4, 5, 7 and 8 are lit,
    // rows 3 and 6 are not.
    if (mask.IsOpaque(x, y) && y % 3 != 0) out.Set(x, y, ramp.Lightest());
  }
  return out;
}

/// A tall jagged needle of rock.
IndexedImage Spire(int w, int h, const Ramp& ramp, int seed) {
  IndexedImage mask(w, h);
  // The contour goes from the tip down the right side and back up the left, so the polygon does
  // not cross itself. Half the width grows evenly with depth and is then scaled by 0.7 to 1: for a
  // width of 24, the third step lies 4.2 to 6 pixels from the centre. The sides use different
  // noise rows and so are not mirror images.
  std::vector<Vec2> pts{{w * 0.5f, 0.0f}};
  const int steps = 6;
  for (int i = 1; i <= steps; ++i) {
    const float y = h * static_cast<float>(i) / steps;
    pts.push_back({w * 0.5f + w * 0.5f * static_cast<float>(i) / steps * (0.7f + 0.3f * WorldShapes::Noise01(i, 15, seed)), y});
  }
  for (int i = steps; i >= 1; --i) {
    const float y = h * static_cast<float>(i) / steps;
    pts.push_back({w * 0.5f - w * 0.5f * static_cast<float>(i) / steps * (0.7f + 0.3f * WorldShapes::Noise01(i, 16, seed)), y});
  }
  Painter(mask).FillPolygon(pts, MASK);
  return WorldShapes::Shaded(mask, ramp, 2);
}

/// A clump of reeds with cattails.
IndexedImage Reeds(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage mask(w, h), heads(w, h);
  Painter p(mask), q(heads);
  for (int x = 1; x < w - 1; x += 2) {
    // The stalk stops at top + 2 while a cattail covers rows top to top + 3, so the head sits over
    // the stalk's tip. About one stalk in three carries one.
    const int top = WorldShapes::Noise(x, 17, seed, h / 2);
    const int lean = WorldShapes::Noise(x, 18, seed, 3) - 1;
    p.Line(x, h - 1, x + lean, top + 2, MASK);
    if (WorldShapes::Noise(x, 19, seed, 3) == 0) q.FillRect(x + lean, top, 1, 4, MASK);
  }
  IndexedImage out = WorldShapes::Shaded(mask, r.foliage, 1);
  Over(out, WorldShapes::Shaded(heads, r.wood, 1));
  return out;
}

/// A giant mushroom: a stem under a wide cap with spots.
IndexedImage Mushroom(int w, int h, const WorldRamps& r, int seed) {
  IndexedImage stem(w, h), cap(w, h);
  Painter(stem).FillRect(w / 2 - std::max(1, w / 8), h / 3, std::max(3, w / 4), h - h / 3, MASK);
  Painter(cap).FillEllipse(w * 0.5f, h * 0.38f, w * 0.48f, h * 0.3f, MASK);
  // Cutting the ellipse below 0.42 of the height leaves a dome with a flat underside. The stem
  // starts a little higher, at a third: with a height of 40 it begins at row 13 and the cap ends
  // after row 15, so the cap hides the join.
  for (int y = static_cast<int>(h * 0.42f); y < h; ++y) {
    for (int x = 0; x < w; ++x) cap.Set(x, y, 0);
  }
  IndexedImage out = WorldShapes::Shaded(stem, r.snow, 1);
  Over(out, WorldShapes::Shaded(cap, r.accent, 3));
  for (int i = 0; i < 4; ++i) {
    const int x = static_cast<int>(w * (0.25f + 0.17f * i)), y = static_cast<int>(h * 0.2f) + WorldShapes::Noise(i, 20, seed, 3);
    if (cap.IsOpaque(x, y) && cap.IsOpaque(x + 1, y + 1)) {
      out.Set(x, y, r.snow.Lightest());
      out.Set(x + 1, y, r.snow.Lightest());
    }
  }
  return out;
}

/// A cut stump with its rings.
IndexedImage Stump(int w, int h, const Ramp& ramp) {
  IndexedImage mask(w, h);
  Painter p(mask);
  p.FillRect(2, 2, w - 4, h - 2, MASK);
  p.FillRect(0, h - 3, w, 3, MASK);
  IndexedImage out = WorldShapes::Shaded(mask, ramp, 2);
  // The cut face is painted after shading, which would otherwise give this row the ordinary edge
  // tones.
  Painter(out).FillRect(3, 2, w - 6, 1, ramp.Lightest());
  return out;
}

}  // namespace

// The guard prevents a division by zero when a size computed from a small picture comes out as 0.
// The remainder is taken unsigned, so the result cannot be negative.
int WorldShapes::Noise(int x, int y, int seed, int n) {
  return n > 0 ? static_cast<int>(Hash(x, y, seed) % static_cast<uint32_t>(n)) : 0;
}

// The low 16 bits fit a float exactly, and the largest result is 65535 / 65536, so 1 itself is
// never returned.
float WorldShapes::Noise01(int x, int y, int seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65536.0f; }

IndexedImage WorldShapes::Shaded(const IndexedImage& mask, const Ramp& ramp, int radius) {
  IndexedImage out(mask.Width(), mask.Height());
  ShadeMask(mask, out, ramp, radius);
  return out;
}

// Unsigned arithmetic wraps by definition, so negative coordinates work and the result is the same
// on each platform. With x, y and seed all 0 the result is 0 too. Changing a constant or a shift
// here changes each picture that draws on the noise.
uint32_t WorldShapes::Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// For each mask pixel, the offsets to the empty pixels in a disc around it are summed; the sum
// points out of the shape. Deep inside there are none, and on a line one pixel wide they cancel,
// so both face the viewer. Only mask pixels are written, so the rest of the target keeps its
// content.
void WorldShapes::ShadeMask(const IndexedImage& mask, IndexedImage& target, const Ramp& ramp, int radius) {
  const Light light;
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      if (!mask.IsOpaque(x, y)) continue;
      float nx = 0.0f, ny = 0.0f;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          // The disc also reaches past the image border, so IsOpaque must accept such positions.
          if (dx * dx + dy * dy > radius * radius || mask.IsOpaque(x + dx, y + dy)) continue;
          // Outside the shape this way: the surface faces that way (y up in light space).
          nx += static_cast<float>(dx);
          ny -= static_cast<float>(dy);
        }
      }
      const float len = std::sqrt(nx * nx + ny * ny);
      float fx = 0.0f, fy = 0.0f, fz = 1.0f;
      if (len > 0.0f) {
        // The more empty pixels lie on one side, the further the surface tilts, up to fully
        // sideways. With radius 2, a pixel on a straight top edge sums to 5 and tilts by 5 / 6,
        // the one below it sums to 2 and tilts by a third, and the third row is flat.
        const float tilt = std::min(1.0f, len / (radius * radius * 1.5f));
        fx = nx / len * tilt;
        fy = ny / len * tilt;
        fz = std::sqrt(std::max(0.0f, 1.0f - tilt * tilt));
      }
      target.Set(x, y, ramp.Pick(light.Of(fx, fy, fz)));
    }
  }
}

IndexedImage WorldShapes::GroundTile(int width, int height, const WorldRamps& r, const std::string& pattern, int surfaceDepth,
                                     int fringe, int speckles, int variant, int seed) {
  IndexedImage img(width, height);
  Painter p(img);
  for (int x = 0; x < width; ++x) {
    // The fringe depends on the column only, so every variant meets every other the same way.
    const int depth = surfaceDepth + WorldShapes::Noise(x, 0, seed, fringe + 1);
    for (int y = 0; y < height; ++y) {
      uint8_t c;
      if (y == 0) {
        c = r.surface.At(0);
      } else if (y < depth - 1) {
        c = r.surface.At(1);
      } else if (y == depth - 1) {
        c = r.surface.At(2);
      } else {
        // The ground darkens with depth in three bands blended by ordered dithering.
        const float d = static_cast<float>(y - depth) / static_cast<float>(std::max(1, height - depth));
        const int band = d < 0.3f ? 1 : d < 0.65f ? 2 : 3;
        const float edge = band == 1 ? 0.3f : 0.65f;
        const int level = band < 3 ? static_cast<int>(std::clamp((d - (edge - 0.12f)) / 0.12f, 0.0f, 1.0f) * 8.0f) : 0;
        c = r.body.At(Dither(x, y, level) ? band + 1 : band);
        if (y == depth) c = r.body.At(3);  // the crease under the surface
      }
      img.Set(x, y, c);
    }
  }
  if (pattern == "bricks") {
    // Blocks of 9 × 6 in staggered courses: the joints repeat every 18 columns, so tiles meet cleanly.
    for (int y = surfaceDepth + 1; y < height; ++y) {
      const int course = (y - surfaceDepth - 1) / 6;
      const bool joint = (y - surfaceDepth - 1) % 6 == 5;
      for (int x = 0; x < width; ++x) {
        const int shifted = (x + (course % 2 == 0 ? 0 : 4)) % 9;
        if (joint || shifted == 8) img.Set(x, y, r.body.Darkest());
        else if ((y - surfaceDepth - 1) % 6 == 0) img.Set(x, y, r.body.At(1));
      }
    }
    // Each variant past the first has one worn block, darker, with a crack down it, in a place of its own.
    if (variant > 0) {
      const int course = WorldShapes::Noise(7, variant, seed, std::max(1, (height - surfaceDepth - 2) / 6 - 1));
      const int y0 = surfaceDepth + 1 + course * 6;
      const int block = WorldShapes::Noise(8, variant, seed, 2);
      const int x0 = block * 9 - (course % 2 == 0 ? 0 : 4);
      for (int y = y0 + 1; y < y0 + 5 && y < height; ++y) {
        for (int x = std::max(1, x0); x < std::min(width - 1, x0 + 8); ++x) {
          if (img.At(x, y) != r.body.Darkest()) img.Set(x, y, r.body.At(std::min(r.body.Count() - 1, 2)));
        }
      }
      const int cx = std::clamp(x0 + 3 + variant % 3, 1, width - 2);
      for (int y = y0 + 1; y < y0 + 5 && y < height; ++y) img.Set(cx + (y - y0) / 3, y, r.body.Darkest());
    }
  } else if (pattern == "cracks") {
    // Seams glowing from below wander down through the tile. Each variant has its own layout, so that
    // no two neighbours look alike: one long seam, a seam that forks, two short ones side by side, a
    // seam under a glowing pocket, a fissure across.
    auto seam = [&](int x, int top, int bottom, int salt) {
      for (int y = top; y < bottom; ++y) {
        const bool glow = (y - top) % 5 == 2 || y > bottom - 3;
        img.Set(x, y, r.accent.At(glow ? 1 : 3));
        if (WorldShapes::Noise(y, 3 + 10 * salt, seed, 3) == 0) {
          x = std::clamp(x + (WorldShapes::Noise(y, 4 + salt, seed, 2) == 0 ? -1 : 1), 3, width - 4);
        }
      }
      return x;
    };
    const int layout = variant % 5;
    const int top = surfaceDepth + 3 + WorldShapes::Noise(1, variant, seed, 3);
    const int bottom = height - 3 - WorldShapes::Noise(2, variant, seed, 4);
    if (layout == 2) {
      seam(3 + WorldShapes::Noise(0, variant, seed + 3, 3), top, top + (bottom - top) * 2 / 3, variant);
      seam(width - 6 + WorldShapes::Noise(5, variant, seed + 3, 3), top + (bottom - top) / 3, bottom, variant + 7);
    } else if (layout == 4) {
      // Across: a fissure that steps down from one side to the other.
      const int y0 = top + 2 + WorldShapes::Noise(6, variant, seed, 4);
      for (int x = 3; x < width - 3; ++x) {
        const int y = y0 + (x - 3) / 5;
        img.Set(x, y, r.accent.At(x % 4 == 1 ? 1 : 3));
      }
    } else {
      const int x0 = layout == 0 ? 5 + WorldShapes::Noise(0, variant, seed + 3, width - 10)
                                 : layout == 1 ? 4 + WorldShapes::Noise(0, variant, seed + 3, 4)
                                               : width / 2 - 2 + WorldShapes::Noise(0, variant, seed + 3, 4);
      const int start = layout == 3 ? top + 5 : top;
      const int x = seam(x0, start, layout == 1 ? bottom - 4 : bottom, variant);
      if (layout == 1) {
        // The fork: a branch leaves the seam halfway and runs to the other side.
        const int y = (start + bottom) / 2;
        for (int k = 1; k <= 5; ++k) img.Set(std::min(width - 4, x + k), y + k / 2, r.accent.At(k % 3 == 0 ? 1 : 3));
      }
      if (layout == 3) {
        // A pocket of glow at the seam's head.
        for (int dy = 0; dy < 3; ++dy) {
          for (int dx = -2 + (dy == 1 ? 0 : 1); dx <= 2 - (dy == 1 ? 0 : 1); ++dx) {
            img.Set(std::clamp(x0 + dx, 3, width - 4), start - 3 + dy, r.accent.At(dy == 1 ? 0 : 1));
          }
        }
      }
    }
  } else if (pattern == "mud" && variant == 1) {
    // A puddle set in the surface.
    for (int x = 5; x < width - 5; ++x) {
      img.Set(x, 0, r.snow.At(1));
      img.Set(x, 1, r.accent.At(1));
      img.Set(x, 2, r.accent.At(2));
    }
  }
  // Stones in the soil, kept off the tile's side columns.
  for (int k = 0; k < speckles; ++k) {
    const int sx = 3 + WorldShapes::Noise(k, 31 + variant, seed, width - 6);
    const int sy = surfaceDepth + 3 + WorldShapes::Noise(k, 41 + variant, seed, std::max(1, height - surfaceDepth - 6));
    const float rx = 1.5f + WorldShapes::Noise(k, 51 + variant, seed, 2) * 0.6f;
    p.ShadeEllipse(sx + 0.5f, sy + 0.5f, rx, 1.0f, r.rock);
    img.Set(sx, sy + 1, r.body.Darkest());
  }
  // A few light dots on the surface.
  for (int k = 0; k < 2 + variant; ++k) img.Set(2 + WorldShapes::Noise(k, 61 + variant, seed, width - 4), 1, r.surface.At(0));
  return img;
}

IndexedImage WorldShapes::EndTile(const IndexedImage& ground, const WorldRamps& r, int* rise) {
  // The border stone stands on the surface, set into the grass by a pixel: the picture is taller than
  // the tile by the stone's height above the ground line (`rise`), and its pivot stays on that line.
  constexpr int STONE_HEIGHT = 10;
  constexpr int SUNK = 1;
  const int up = STONE_HEIGHT - SUNK;
  IndexedImage img(ground.Width(), ground.Height() + up);
  img.Blit(ground, 0, up);
  IndexedImage stone(img.Width(), img.Height());
  const float mid = img.Width() * 0.5f;
  // Down to the row above the ground line: the outline under it lies on the grass's top row.
  Painter(stone).FillRect(img.Width() / 2 - 3, 2, 6, up - 2, MASK);
  Painter(stone).FillEllipse(mid, 2.5f, 3.0f, 2.0f, MASK);
  IndexedImage shaded = WorldShapes::Shaded(stone, r.rock, 2);
  Painter(shaded).Outline(r.outline);
  // A notch cut in the stone marks the border.
  shaded.Set(img.Width() / 2 - 1, 4, r.rock.Darkest());
  shaded.Set(img.Width() / 2, 4, r.rock.Darkest());
  shaded.Set(img.Width() / 2, 5, r.rock.Darkest());
  img.Blit(shaded, 0, 0);
  if (rise) *rise = up;
  return img;
}

IndexedImage WorldShapes::EdgeTile(const IndexedImage& ground, const WorldRamps& r) {
  const int w = ground.Width(), h = ground.Height();
  IndexedImage img(w, h);
  const int cliff = w - 3;  // first column of the drop
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The lip of the pit rounds off at the top and leans in a little further down.
      const int edge = cliff - (y == 0 ? 2 : y == 1 ? 1 : 0) - (y > h / 2 ? 1 : 0);
      if (x >= edge) continue;
      uint8_t c = ground.At(x, y);
      if (x >= edge - 2 && y > 2) c = r.body.At(std::min(r.body.Count() - 1, 3));  // the cliff face in shadow
      img.Set(x, y, c);
    }
  }
  // The foot of the cliff: a slope of rubble in shadow closes the open columns where the spikes stand,
  // so that the pit's second row of spikes, which sits a little to the side, never shows past the pit.
  const int spikes = h - 12;  // the highest tip of the pit's spikes
  const int foot = spikes - 3;
  for (int y = foot; y < h; ++y) {
    const int reach = y >= spikes ? w : cliff + (y - foot);
    for (int x = 0; x < reach; ++x) {
      if (!img.IsOpaque(x, y)) img.Set(x, y, y >= h - 3 ? r.body.Darkest() : r.body.At(std::min(r.body.Count() - 1, 3)));
    }
  }
  for (int y = foot; y < h; ++y) {
    for (int x = cliff - 2; x < w; ++x) {
      if (img.IsOpaque(x, y) && x < w - 1 && !img.IsOpaque(x + 1, y) && Noise(x, y, 7, 3) == 0) img.Set(x, y, r.body.Darkest());
    }
  }
  Painter(img).Outline(r.outline);
  // No outline along the tile's left side or its bottom: it joins the ground there.
  for (int y = 0; y < h; ++y) {
    if (img.At(0, y) == r.outline && ground.IsOpaque(0, y)) img.Set(0, y, ground.At(0, y));
  }
  return img;
}

IndexedImage WorldShapes::PitTile(int width, int height, const WorldRamps& r, int variant) {
  IndexedImage spikes(width, height), img(width, height);
  Painter p(spikes);
  const int base = height - 3;
  const int pitch = 6;
  // Odd variants start half a pitch further right. Running one pitch past the width draws the
  // spikes that the right border cuts through. Heights cycle through 7, 8 and 9 pixels: variant 0
  // uses that order from the left.
  for (int x = (variant % 2) * 3; x < width + pitch; x += pitch) {
    const int tip = base - 7 - (x / pitch + variant) % 3;
    const Vec2 spike[] = {{x - 2.5f, static_cast<float>(base)}, {x + 0.5f, static_cast<float>(tip)}, {x + 3.5f, static_cast<float>(base)}};
    p.FillPolygon(spike, MASK);
  }
  // The floor belongs to the mask while it is shaded, so the feet of the spikes don't count as
  // edges; it is then repainted in the darkest soil shade.
  p.FillRect(0, base, width, height - base, MASK);
  img = WorldShapes::Shaded(spikes, r.rock, 1);
  Painter q(img);
  q.FillRect(0, base, width, height - base, r.body.Darkest());
  // The outline only above the spikes: the tile's sides continue into the next pit tile.
  IndexedImage outlined = img;
  Painter(outlined).Outline(r.outline);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!img.IsOpaque(x, y) && outlined.IsOpaque(x, y) && x > 0 && x < width - 1) img.Set(x, y, r.outline);
    }
  }
  return img;
}

// This list has to match the names handled in Object. A name known only there would be rejected
// here, and one known only here would draw an empty picture.
bool WorldShapes::IsObjectKind(const std::string& kind) {
  static const char* KINDS[] = {"tree",  "oak",   "pine",  "bush",     "haystack", "rock",   "deadtree",
                                "column", "crystal", "spire", "reeds", "mushroom", "stump"};
  return std::find(std::begin(KINDS), std::end(KINDS), kind) != std::end(KINDS) || WorldLandmarks::IsKind(kind);
}

// The width and height are those of the drawing inside the margin, so a 40 × 60 tree comes back as
// 42 × 62. An unknown kind gives an empty picture instead of an error.
IndexedImage WorldShapes::Object(const std::string& kind, int w, int h, const WorldRamps& r, int seed) {
  IndexedImage img;
  bool outline = true;
  if (kind == "tree") img = Tree(w, h, r, seed, false);
  else if (kind == "oak") img = Tree(w, h, r, seed, true);
  else if (kind == "pine") img = Pine(w, h, r, seed);
  else if (kind == "bush") img = Bush(w, h, r.foliage, seed);
  else if (kind == "haystack") img = Bush(w, h, r.accent, seed);
  else if (kind == "rock") img = Rock(w, h, r.rock, seed);
  else if (kind == "deadtree") img = DeadTree(w, h, r.wood, seed);
  else if (kind == "column") img = Column(w, h, r.rock, seed);
  else if (kind == "crystal") img = Crystal(w, h, r.accent, seed);
  else if (kind == "spire") img = Spire(w, h, r.rock, seed);
  else if (kind == "reeds") img = Reeds(w, h, r, seed);
  else if (kind == "mushroom") img = Mushroom(w, h, r, seed);
  else if (kind == "stump") img = Stump(w, h, r.wood);
  else if (WorldLandmarks::IsKind(kind)) img = WorldLandmarks::Draw(kind, w, h, r, seed);
  else img = IndexedImage(w, h);
  // Room for the outline on every side.
  IndexedImage framed(img.Width() + 2, img.Height() + 2);
  framed.Blit(img, 1, 1);
  if (outline) Painter(framed).Outline(r.outline);
  return framed;
}

bool WorldShapes::IsCloudKind(const std::string& kind) { return kind == "puffy" || kind == "long" || kind == "wisp"; }

// Any kind other than "puffy" and "long" is drawn as a wisp, the one shape here that uses the
// seed. There is no outline and no margin.
IndexedImage WorldShapes::Cloud(const std::string& kind, int w, int h, const Ramp& paper, int seed) {
  IndexedImage mask(w, h);
  Painter p(mask);
  if (kind == "puffy") {
    p.FillEllipse(w * 0.5f, h * 0.45f, w * 0.22f, h * 0.42f, MASK);
    p.FillEllipse(w * 0.3f, h * 0.62f, w * 0.2f, h * 0.3f, MASK);
    p.FillEllipse(w * 0.7f, h * 0.6f, w * 0.2f, h * 0.32f, MASK);
    p.FillRect(static_cast<int>(w * 0.15f), static_cast<int>(h * 0.7f), static_cast<int>(w * 0.7f), h - static_cast<int>(h * 0.7f), MASK);
  } else if (kind == "long") {
    p.FillEllipse(w * 0.5f, h * 0.55f, w * 0.48f, h * 0.42f, MASK);
    p.FillEllipse(w * 0.38f, h * 0.38f, w * 0.16f, h * 0.36f, MASK);
    p.FillEllipse(w * 0.62f, h * 0.42f, w * 0.12f, h * 0.3f, MASK);
  } else {
    for (int i = 0; i < 4; ++i) {
      // The centres are 0.2 of the width apart and each blob is 0.28 wide, so neighbours overlap
      // into one streak.
      p.FillEllipse(w * (0.2f + 0.2f * i), h * (0.5f + 0.15f * (WorldShapes::Noise01(i, 32, seed) - 0.5f)), w * 0.14f, h * 0.3f, MASK);
    }
  }
  // White on top, the paper shade on the underside, ordered-dithered between them.
  IndexedImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!mask.IsOpaque(x, y)) continue;
      // A pixel with nothing one or two rows below it belongs to the underside, which takes the
      // third shade whatever the dithering says.
      const bool bottom = !mask.IsOpaque(x, y + 1) || !mask.IsOpaque(x, y + 2);
      const float d = static_cast<float>(y) / static_cast<float>(h);
      // The level is 0 down to 0.45 of the height and reaches 16 near the bottom. In a cloud 20
      // high, row 14 gives 0.25 × 30, cut to 7.
      const int level = static_cast<int>(std::clamp((d - 0.45f) * 30.0f, 0.0f, 16.0f));
      img.Set(x, y, bottom ? paper.At(2) : Dither(x, y, level) ? paper.At(1) : paper.At(0));
    }
  }
  return img;
}

}  // namespace grondel::art
