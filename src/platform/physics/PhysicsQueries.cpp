#include "platform/physics/PhysicsQueries.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Entity.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/TransformSync.h"

namespace grondel {
namespace {

using b2bridge::ColliderOf;
using b2bridge::FromB2;
using b2bridge::S;
using b2bridge::ToB2;

/// Overlap queries count a shape as touching up to this far (world units), so that a shape lying exactly
/// at the query's edge is found whatever the rounding.
constexpr float TOUCH_TOLERANCE = 0.001f;

/// A fixture's shape in world units, as points and a radius (one point for a circle).
int ProxyPoints(const b2Fixture& f, b2Vec2* out, float& radius) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  const b2Shape* shape = f.GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* c = static_cast<const b2CircleShape*>(shape);
    const b2Vec2 p = b2Mul(xf, c->m_p);
    out[0] = {p.x / S, p.y / S};
    radius = c->m_radius / S;
    return 1;
  }
  const auto* poly = static_cast<const b2PolygonShape*>(shape);
  for (int i = 0; i < poly->m_count; ++i) {
    const b2Vec2 p = b2Mul(xf, poly->m_vertices[i]);
    out[i] = {p.x / S, p.y / S};
  }
  radius = 0.0f;
  return poly->m_count;
}

Aabb ShapeBounds(const Collider::Shape& s) {
  if (s.circle) return {s.center - Vec2(s.radius, s.radius), s.center + Vec2(s.radius, s.radius)};
  Aabb b{s.points[0], s.points[0]};
  for (int i = 1; i < s.count; ++i) {
    b.min = {std::min(b.min.x, s.points[i].x), std::min(b.min.y, s.points[i].y)};
    b.max = {std::max(b.max.x, s.points[i].x), std::max(b.max.y, s.points[i].y)};
  }
  return b;
}

Vec2 ShapeCentroid(const Collider::Shape& s) {
  if (s.circle) return s.center;
  float area = 0.0f;
  Vec2 c;
  const Vec2 o = s.points[0];
  for (int i = 1; i + 1 < s.count; ++i) {
    const Vec2 a = s.points[i] - o;
    const Vec2 b = s.points[i + 1] - o;
    const float t = 0.5f * (a.x * b.y - a.y * b.x);
    area += t;
    c += (a + b) * (t / 3.0f);
  }
  if (std::fabs(area) < 1e-12f) {
    Vec2 sum;
    for (int i = 0; i < s.count; ++i) sum += s.points[i];
    return sum / static_cast<float>(s.count);
  }
  return o + c / area;
}

/// Inserts `item` into `out` (holding `count` items ordered by `keys`), keeping the nearest when full.
template <typename T>
int InsertNearest(std::span<T> out, float* keys, int count, const T& item, float key) {
  const int cap = static_cast<int>(out.size());
  int pos = count;
  while (pos > 0 && keys[pos - 1] > key) --pos;
  if (pos >= cap) return count;
  for (int i = std::min(count, cap - 1); i > pos; --i) {
    out[i] = out[i - 1];
    keys[i] = keys[i - 1];
  }
  out[pos] = item;
  keys[pos] = key;
  return std::min(count + 1, cap);
}

bool PassesFilter(const Collider& c, LayerMask mask, bool hitTriggers) {
  if (c.IsDestroyRequested() || !mask.Contains(c.GetEntity().Layer())) return false;
  return hitTriggers || !c.isTrigger;
}

/// A cast shape closer to a collider than this (world units) at its start touches it: Box2D's shape cast
/// reports nothing for shapes that start within its own tolerance of each other (about 0.0075 units).
constexpr float CAST_START_CONTACT = 0.01f;

/// A convex shape as points (one point and a radius for a circle), in world units.
struct Convex {
  const b2Vec2* points;
  int count;
  float radius;
};

b2Vec2 CentreOf(const Convex& s) {
  b2Vec2 c(0.0f, 0.0f);
  for (int i = 0; i < s.count; ++i) c += s.points[i];
  return (1.0f / static_cast<float>(s.count)) * c;
}

/// The largest separation of `b` from `a` along the outward edge normals of `a` (negative: they
/// overlap that deep along that normal), with that normal. Either may be a circle.
void SeparationAlongEdges(const Convex& a, const Convex& b, float& best, b2Vec2& normal) {
  if (a.count < 2) return;
  const b2Vec2 centre = CentreOf(a);
  for (int i = 0; i < a.count; ++i) {
    const b2Vec2 p = a.points[i];
    const b2Vec2 q = a.points[(i + 1) % a.count];
    b2Vec2 n(q.y - p.y, p.x - q.x);
    if (n.Normalize() < 1e-9f) continue;
    if (b2Dot(n, p - centre) < 0.0f) n = -n;
    float low = std::numeric_limits<float>::infinity();
    for (int k = 0; k < b.count; ++k) low = std::min(low, b2Dot(n, b.points[k] - p));
    const float sep = low - a.radius - b.radius;
    if (sep > best) {
      best = sep;
      normal = n;
    }
  }
}

/// How far apart two convex shapes are (negative: how deep they overlap), and the normal that points
/// from `from` towards `to`, by separating axes.
float Separation(const Convex& from, const Convex& to, b2Vec2& normal) {
  if (from.count == 1 && to.count == 1) {
    b2Vec2 d = to.points[0] - from.points[0];
    const float length = d.Normalize();
    normal = length > 1e-9f ? d : b2Vec2(0.0f, 1.0f);
    return length - from.radius - to.radius;
  }
  float best = -std::numeric_limits<float>::infinity();
  b2Vec2 fromNormal(0.0f, 1.0f);
  SeparationAlongEdges(from, to, best, fromNormal);
  const float fromBest = best;
  b2Vec2 toNormal(0.0f, 1.0f);
  SeparationAlongEdges(to, from, best, toNormal);
  normal = best > fromBest ? -toNormal : fromNormal;
  return best;
}

}  // namespace

PhysicsQueries::PhysicsQueries(b2World& world, TransformSync& sync) : world_(world), sync_(sync) {
  scratchKeys_.resize(64);
}

int PhysicsQueries::OverlapCircle(Vec2 center, float radius, LayerMask mask, bool hitTriggers,
                                  std::span<Collider*> results) {
  if (results.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  sync_.SyncTransforms();
  if (scratchKeys_.size() < results.size()) scratchKeys_.resize(results.size());
  struct Query : b2QueryCallback {
    std::span<Collider*> out;
    float* keys;
    int count = 0;
    b2Vec2 center;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = ColliderOf(f);
      if (!PassesFilter(*c, mask, hitTriggers)) return true;
      b2DistanceInput in;
      in.proxyA.Set(&center, 1, 0.0f);
      in.proxyB.Set(f->GetShape(), 0);
      in.transformA.SetIdentity();
      in.transformB = f->GetBody()->GetTransform();
      in.useRadii = false;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput result;
      b2Distance(&result, &cache, &in);
      const float shapeRadius = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
      const float gap = result.distance - shapeRadius;  // from the centre to the surface; < 0 inside
      if (gap > radius + TOUCH_TOLERANCE * S) return true;
      count = InsertNearest(out, keys, count, c, gap);
      return true;
    }
  } q;
  q.out = results;
  q.keys = scratchKeys_.data();
  q.center = ToB2(center);
  q.radius = radius * S;
  q.mask = mask;
  q.hitTriggers = hitTriggers;
  const float r = (radius + TOUCH_TOLERANCE) * S;
  world_.QueryAABB(&q, b2AABB{{q.center.x - r, q.center.y - r}, {q.center.x + r, q.center.y + r}});
  return q.count;
}

int PhysicsQueries::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hitTriggers,
                            std::span<RaycastHit> results) {
  const Vec2 dir = direction.Normalized();
  if (results.empty() || dir.SqrMagnitude() == 0.0f || !(distance >= 0.0f)) return 0;
  sync_.SyncTransforms();
  if (scratchKeys_.size() < results.size()) scratchKeys_.resize(results.size());
  const float length = std::min(distance, MAX_DISTANCE);

  struct Hits {
    std::span<RaycastHit> out;
    float* keys;
    int count = 0;
    bool Has(const Collider* c) const {
      for (int i = 0; i < count; ++i) {
        if (out[i].collider == c) return true;
      }
      return false;
    }
  } hits{results, scratchKeys_.data()};

  // A ray that starts inside a collider hits it at once.
  struct Inside : b2QueryCallback {
    Hits* hits;
    b2Vec2 p;
    Vec2 origin, dir;
    LayerMask mask;
    bool hitTriggers;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = ColliderOf(f);
      if (!PassesFilter(*c, mask, hitTriggers) || !f->TestPoint(p) || hits->Has(c)) return true;
      RaycastHit h{c, origin, -dir, 0.0f, 0.0f, origin};
      hits->count = InsertNearest(hits->out, hits->keys, hits->count, h, 0.0f);
      return true;
    }
  } inside;
  inside.hits = &hits;
  inside.p = ToB2(origin);
  inside.origin = origin;
  inside.dir = dir;
  inside.mask = mask;
  inside.hitTriggers = hitTriggers;
  world_.QueryAABB(&inside, b2AABB{inside.p, inside.p});

  if (length > 0.0f) {
    struct Ray : b2RayCastCallback {
      Hits* hits;
      float length;
      LayerMask mask;
      bool hitTriggers;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = ColliderOf(f);
        if (!PassesFilter(*c, mask, hitTriggers) || hits->Has(c)) return -1.0f;
        const float d = fraction * length;
        const Vec2 p = FromB2(point);
        RaycastHit h{c, p, {normal.x, normal.y}, d, fraction, p};
        hits->count = InsertNearest(hits->out, hits->keys, hits->count, h, d);
        return 1.0f;
      }
    } ray;
    ray.hits = &hits;
    ray.length = length;
    ray.mask = mask;
    ray.hitTriggers = hitTriggers;
    world_.RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
  }
  return hits.count;
}

int PhysicsQueries::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
                            bool hitTriggers, std::span<RaycastHit> results) {
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return 0;
  Collider::Shape box;
  box.count = 4;
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) box.points[i] = center + b2bridge::Rotate(corners[i], angle * math::DEG2RAD);
  return ShapeCast(box, direction, distance, mask, hitTriggers, results, nullptr);
}

int PhysicsQueries::ShapeCast(const Collider::Shape& shape, Vec2 direction, float distance, LayerMask mask,
                              bool hitTriggers, std::span<RaycastHit> results, const b2Body* ignoreBody) {
  const Vec2 dir = direction.Normalized();
  if (results.empty() || dir.SqrMagnitude() == 0.0f || !(distance >= 0.0f)) return 0;
  if (!shape.circle && shape.count < 1) return 0;
  sync_.SyncTransforms();
  if (scratchKeys_.size() < results.size()) scratchKeys_.resize(results.size());
  const float length = std::min(distance, MAX_DISTANCE);

  struct Cast : b2QueryCallback {
    std::span<RaycastHit> out;
    float* keys;
    int count = 0;
    const Collider::Shape* shape;
    b2Vec2 shapePoints[8];
    int shapeCount;
    float shapeRadius;
    float shapeTrailing;  // the shape's lowest extent along the direction
    Vec2 centroid;
    Vec2 startLo, startHi;  // the shape's box where the cast starts, grown by the touching distance
    Vec2 dir;
    float length;
    LayerMask mask;
    bool hitTriggers;
    const b2Body* ignore;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody() == ignore) return true;
      Collider* c = ColliderOf(f);
      if (!PassesFilter(*c, mask, hitTriggers)) return true;
      b2Vec2 pts[8];
      float r = 0.0f;
      const int n = ProxyPoints(*f, pts, r);
      // Cast no farther than needed to pass the candidate, which keeps Box2D's fractions precise.
      const b2AABB& box = f->GetAABB(0);
      float farthest = -std::numeric_limits<float>::infinity();
      const float xs[2] = {box.lowerBound.x / S, box.upperBound.x / S};
      const float ys[2] = {box.lowerBound.y / S, box.upperBound.y / S};
      for (float x : xs) {
        for (float y : ys) farthest = std::max(farthest, x * dir.x + y * dir.y);
      }
      const float needed = farthest - shapeTrailing;
      if (needed < 0.0f) return true;
      // A collider the shape already overlaps, or touches and moves into, is hit where the cast starts.
      // (Only a collider whose box reaches the shape's start can be one.)
      b2Vec2 towards;
      const bool nearStart = box.lowerBound.x / S <= startHi.x && box.upperBound.x / S >= startLo.x &&
                             box.lowerBound.y / S <= startHi.y && box.upperBound.y / S >= startLo.y;
      const float gap =
          nearStart ? Separation({shapePoints, shapeCount, shapeRadius}, {pts, n, r}, towards) : CAST_START_CONTACT + 1;
      if (gap <= CAST_START_CONTACT) {
        const bool overlapping = gap < -CAST_START_CONTACT;
        if (!overlapping && b2Dot(towards, b2Vec2(dir.x, dir.y)) <= 0.01f) return true;  // along or away
        b2DistanceInput din;
        din.proxyA.Set(pts, n, r);
        din.proxyB.Set(shapePoints, shapeCount, shapeRadius);
        din.transformA.SetIdentity();
        din.transformB.SetIdentity();
        din.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput near;
        b2Distance(&near, &cache, &din);
        RaycastHit h;
        h.collider = c;
        h.distance = 0.0f;
        h.fraction = 0.0f;
        h.centroid = centroid;
        h.normal = -dir;
        h.point = {near.pointA.x, near.pointA.y};
        count = InsertNearest(out, keys, count, h, 0.0f);
        return true;
      }
      const float travel = std::min(length, needed + 1.0f);
      b2ShapeCastInput in;
      in.proxyA.Set(pts, n, r);
      in.proxyB.Set(shapePoints, shapeCount, shapeRadius);
      in.transformA.SetIdentity();
      in.transformB.SetIdentity();
      in.translationB = {dir.x * travel, dir.y * travel};
      b2ShapeCastOutput result;
      if (!b2ShapeCast(&result, &in)) return true;
      const float d = result.lambda * travel;
      if (d > length) return true;
      RaycastHit h;
      h.collider = c;
      h.distance = d;
      h.fraction = length > 0.0f ? d / length : 0.0f;
      h.centroid = centroid + dir * d;
      if (d <= 0.0f) {
        h.normal = -dir;
        h.point = {result.point.x, result.point.y};
      } else {
        h.normal = {result.normal.x, result.normal.y};
        // Box2D reports the point on a polygon's rounded skin; put it on the polygon itself.
        const float skin = r > 0.0f ? 0.0f : b2_polygonRadius;
        h.point = Vec2(result.point.x, result.point.y) - h.normal * skin;
      }
      count = InsertNearest(out, keys, count, h, d);
      return true;
    }
  } cast;
  cast.out = results;
  cast.keys = scratchKeys_.data();
  cast.shape = &shape;
  if (shape.circle) {
    cast.shapePoints[0] = {shape.center.x, shape.center.y};
    cast.shapeCount = 1;
    cast.shapeRadius = shape.radius;
    cast.shapeTrailing = shape.center.x * dir.x + shape.center.y * dir.y - shape.radius;
  } else {
    cast.shapeCount = shape.count;
    cast.shapeRadius = 0.0f;
    cast.shapeTrailing = std::numeric_limits<float>::infinity();
    for (int i = 0; i < shape.count; ++i) {
      cast.shapePoints[i] = {shape.points[i].x, shape.points[i].y};
      cast.shapeTrailing = std::min(cast.shapeTrailing, Vec2::Dot(shape.points[i], dir));
    }
  }
  cast.centroid = ShapeCentroid(shape);
  cast.dir = dir;
  cast.length = length;
  cast.mask = mask;
  cast.hitTriggers = hitTriggers;
  cast.ignore = ignoreBody;

  Aabb b = ShapeBounds(shape);
  cast.startLo = b.min - Vec2(CAST_START_CONTACT, CAST_START_CONTACT);
  cast.startHi = b.max + Vec2(CAST_START_CONTACT, CAST_START_CONTACT);
  const Vec2 move = dir * length;
  const Vec2 lo{std::min(b.min.x, b.min.x + move.x), std::min(b.min.y, b.min.y + move.y)};
  const Vec2 hi{std::max(b.max.x, b.max.x + move.x), std::max(b.max.y, b.max.y + move.y)};
  world_.QueryAABB(&cast, b2AABB{ToB2(lo), ToB2(hi)});
  return cast.count;
}

}  // namespace grondel
