/*
 * Draws a posed rig into an indexed picture. The constructor turns palette names into entries and
 * ramps once, so a bad name fails there and not while drawing. Draw places the bones, sorts the
 * parts by the pose's depths and paints them from back to front, then outlines the whole. An owner
 * buffer, made afresh for each picture, records which part holds each pixel, and so lets a nearer
 * part darken the rim of what lies behind it. Shapes are sampled in frame space with y up, while
 * picture rows run down.
 */
#include "content/art/RigRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/art/Painter.h"
#include "platform/data/DataError.h"

namespace grondel::art {

RigRasterizer::RigRasterizer(const Rig& rig, const Palette& palette, const std::string& file)
    : rig_(rig), light_{rig.Recipe().light.x, rig.Recipe().light.y, rig.Recipe().light.z}, origin_(rig.Recipe().origin) {
  const RigRecipe& r = rig.Recipe();
  const int outline = palette.Find(r.outline);
  if (outline < 0) throw DataError(file, "/outline", "no palette entry \"" + r.outline + "\"");
  outline_ = static_cast<uint8_t>(outline);
  for (size_t i = 0; i < r.parts.size(); ++i) {
    const PartRecipe& p = r.parts[i];
    Style s;
    s.flat = !p.entry.empty();
    if (s.flat) {
      const int e = palette.Find(p.entry);
      if (e < 0) throw DataError(file, "/parts/" + std::to_string(i) + "/entry", "no palette entry \"" + p.entry + "\"");
      s.entry = static_cast<uint8_t>(e);
    }
    // A flat part may have a ramp too. It isn't used to fill the part, but supplies the dark shade
    // for creases that nearer parts cast on it.
    if (!p.ramp.empty()) {
      if (!palette.HasRamp(p.ramp)) throw DataError(file, "/parts/" + std::to_string(i) + "/ramp", "no ramp \"" + p.ramp + "\"");
      s.ramp = palette.GetRamp(p.ramp);
    }
    styles_.push_back(std::move(s));
  }
}

// The pose must be resolved for this same rig: its depths and visibility are indexed by part
// without a check.
IndexedImage RigRasterizer::Draw(const Pose& pose) const {
  const RigRecipe& r = rig_.Recipe();
  const int width = static_cast<int>(r.canvas.x), height = static_cast<int>(r.canvas.y);
  IndexedImage image(width, height);
  // One part index per pixel, row by row; -1 means that nothing is drawn there yet.
  std::vector<int> owner(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
  const std::vector<BoneFrame> bones = PoseBones(rig_, pose);

  std::vector<int> order(r.parts.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so parts of equal depth keep the recipe's order and the later one ends up in front:
  // depths {5, 0, 5} draw as 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return pose.depths[static_cast<size_t>(a)] < pose.depths[static_cast<size_t>(b)];
  });
  for (const int part : order) {
    if (pose.visible[static_cast<size_t>(part)]) DrawPart(part, bones, image, owner);
  }
  // Done after all the parts, so the line follows the outer silhouette and not each part.
  Painter(image).Outline(outline_);
  return image;
}

namespace {

/// Coverage and surface normal of one pixel of a part.
struct Sample {
  bool inside = false;
  float nx = 0.0f, ny = 0.0f, nz = 1.0f;
};

// Finds the nearest point on the segment and blends the radius there. From (0, 0) to (10, 0) with
// radii 4 and 2, the pixel (5, 1.5) has t 0.5 and radius 3, so it is inside with ny 0.5 and nz
// about 0.87.
Sample SampleCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  // When both ends coincide t stays 0, and the capsule becomes a disc of radius `ra`.
  const float t = len2 > 1e-6f ? math::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.0f;
  const Vec2 c = a + ab * t;
  const float r = ra + (rb - ra) * t;
  const Vec2 d = p - c;
  Sample s;
  if (r <= 0.0f || d.SqrMagnitude() > r * r) return s;
  s.inside = true;
  s.nx = d.x / r;
  s.ny = d.y / r;
  s.nz = std::sqrt(std::max(0.0f, 1.0f - s.nx * s.nx - s.ny * s.ny));
  return s;
}

// Measures the pixel along the bone's axes in units of the half axes, so the ellipse turns with
// its bone. The normal is that of a unit sphere: halfway out along one axis gives 0.5 sideways and
// about 0.87 towards the viewer.
Sample SampleEllipse(Vec2 p, const BoneFrame& bone, Vec2 centre, float rx, float ry) {
  const Vec2 d = p - centre;
  const Vec2 u = bone.axis, v{-bone.axis.y, bone.axis.x};
  const float lx = Vec2::Dot(d, u) / rx, ly = Vec2::Dot(d, v) / ry;
  Sample s;
  if (rx <= 0.0f || ry <= 0.0f || lx * lx + ly * ly > 1.0f) return s;
  s.inside = true;
  const Vec2 n = u * lx + v * ly;
  s.nx = n.x;
  s.ny = n.y;
  s.nz = std::sqrt(std::max(0.0f, 1.0f - lx * lx - ly * ly));
  return s;
}

// The inside faces the viewer; only pixels closer to an edge than `bevel` tilt outwards, towards
// the nearest edge's normal. The winding tells which side of an edge is outside.
Sample SamplePolygon(Vec2 p, const std::vector<Vec2>& pts, float bevel, bool counterClockwise) {
  Sample s;
  if (!PolygonContains(pts, p)) return s;
  s.inside = true;
  float best = 1e9f;
  Vec2 normal;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n];
    const Vec2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A repeated point makes an edge without direction, which would divide by zero below.
    if (len2 < 1e-6f) continue;
    const float t = math::Clamp01(Vec2::Dot(p - a, ab) / len2);
    const float dist = (p - (a + ab * t)).Magnitude();
    if (dist < best) {
      best = dist;
      const Vec2 e = ab / std::sqrt(len2);
      // For a counter-clockwise polygon the bottom edge runs along (1, 0), which gives the outward
      // normal (0, -1).
      normal = counterClockwise ? Vec2{e.y, -e.x} : Vec2{-e.y, e.x};
    }
  }
  if (bevel > 0.0f && best < bevel) {
    // The tilt is 0.95 at the edge and fades to 0 at the bevel's width: with a bevel of 1.5, a
    // pixel 0.75 from the edge gets 0.475. Staying below 1 keeps some of the normal facing the
    // viewer.
    const float k = 0.95f * (1.0f - best / bevel);
    s.nx = normal.x * k;
    s.ny = normal.y * k;
    s.nz = std::sqrt(std::max(0.0f, 1.0f - k * k));
  }
  return s;
}

}  // namespace

void RigRasterizer::DrawPart(int part, const std::vector<BoneFrame>& bones, IndexedImage& image, std::vector<int>& owner) const {
  const PartRecipe& p = rig_.Recipe().parts[static_cast<size_t>(part)];
  const Style& style = styles_[static_cast<size_t>(part)];
  const BoneFrame& bone = bones[static_cast<size_t>(rig_.PartBone(part))];
  const int width = image.Width(), height = image.Height();

  std::vector<Vec2> pts;
  for (const Vec2& local : p.points) pts.push_back(bone.ToFrame(local));

  // Pixels of the part, with their colours, before any is written.
  std::vector<std::pair<int, uint8_t>> covered;
  auto add = [&](int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < width && y < height) covered.emplace_back(y * width + x, index);
  };

  if (p.shape == PartShape::Dot) {
    const Vec2 q = ToPicture(pts[0]);
    // Floor, not a plain cast: -0.5 must become -1 and be clipped, where a cast would put it in
    // column 0.
    add(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)), style.entry);
  } else if (p.shape == PartShape::Line) {
    // Strokes go to a scratch picture first, so a pixel shared by two segments is collected once.
    // The 1 only marks it; the colour is the style's entry.
    IndexedImage strokes(width, height);
    Painter painter(strokes);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 a = ToPicture(pts[i]), b = ToPicture(pts[i + 1]);
      painter.Line(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::floor(b.x)),
                   static_cast<int>(std::floor(b.y)), 1);
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (strokes.IsOpaque(x, y)) add(x, y, style.entry);
      }
    }
  } else {
    float reach = 0.0f;
    for (const float r : p.radii) reach = std::max(reach, r);
    float minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
    for (const Vec2& q : pts) {
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
    }
    // The largest radius widens the box on all sides, so it holds whatever way the bone turns. The
    // top comes from maxY because picture rows run down.
    const Vec2 topLeft = ToPicture({minX - reach, maxY + reach});
    const Vec2 bottomRight = ToPicture({maxX + reach, minY - reach});
    bool ccw = false;
    if (p.shape == PartShape::Polygon) {
      float area = 0.0f;
      // Twice the signed area, of which only the sign matters: (0, 0), (2, 0), (0, 2) gives 4, so
      // counter-clockwise.
      for (size_t i = 0, n = pts.size(); i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
      ccw = area > 0.0f;
    }
    // Converted so that a part far off the canvas (coordinates of 1e9) is defined and simply skipped.
    const int x0 = std::max(0, math::FloorToInt(topLeft.x) - 1);
    const int x1 = std::min(width - 1, math::CeilToInt(bottomRight.x) + 1);
    const int y0 = std::max(0, math::FloorToInt(topLeft.y) - 1);
    const int y1 = std::min(height - 1, math::CeilToInt(bottomRight.y) + 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // Samples the pixel's centre. With the origin at (32, 56), pixel (32, 55) becomes (0.5,
        // 0.5).
        const Vec2 q{static_cast<float>(x) + 0.5f - origin_.x, origin_.y - (static_cast<float>(y) + 0.5f)};
        Sample s;
        switch (p.shape) {
          case PartShape::Capsule: s = SampleCapsule(q, pts[0], pts[1], p.radii[0], p.radii[1]); break;
          case PartShape::Ellipse: s = SampleEllipse(q, bone, pts[0], p.radii[0], p.radii[1]); break;
          case PartShape::Polygon: s = SamplePolygon(q, pts, p.bevel, ccw); break;
          default: break;
        }
        if (!s.inside) continue;
        // The part's shade is added after the light was clamped, so the sum may leave 0..1; Pick
        // then stops at an end of its range. On a ramp of five, light 0.7 picks shade 2, and a
        // shade of -0.3 moves it to 3.
        add(x, y, style.flat ? style.entry : style.ramp.Pick(light_.Of(s.nx, s.ny, s.nz) + p.shade));
      }
    }
  }

  // Must run before the part's own pixels are written, while `owner` still names the parts behind
  // it. Each neighbour just outside the part takes its owner's darkest shade.
  if (p.crease && !covered.empty()) {
    std::vector<char> mine(owner.size(), 0);
    for (const auto& [at, index] : covered) mine[static_cast<size_t>(at)] = 1;
    for (const auto& [at, index] : covered) {
      const int x = at % width, y = at / width;
      static constexpr int DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + DX[k], ny = y + DY[k];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const size_t n = static_cast<size_t>(ny * width + nx);
        const int other = owner[n];
        if (mine[n] || other < 0) continue;
        const PartRecipe& o = rig_.Recipe().parts[static_cast<size_t>(other)];
        // An empty group matches nothing, so two parts without a group still get a crease between
        // them.
        if (!p.group.empty() && o.group == p.group) continue;
        const Style& os = styles_[static_cast<size_t>(other)];
        if (os.ramp.IsEmpty()) continue;
        image.Set(nx, ny, os.ramp.Darkest());
      }
    }
  }
  // Taking ownership here is what lets the next part crease against this one.
  for (const auto& [at, index] : covered) {
    image.Set(at % width, at / width, index);
    owner[static_cast<size_t>(at)] = part;
  }
}

}  // namespace grondel::art
