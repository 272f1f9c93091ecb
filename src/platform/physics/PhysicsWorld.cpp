#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {
namespace {

constexpr float S = PhysicsWorld::METRES_PER_UNIT;
/// Overlap queries count a shape as touching up to this far (world units), so that a shape lying exactly
/// at the query's edge is found whatever the rounding.
constexpr float TOUCH_TOLERANCE = 0.001f;

b2Vec2 ToB2(Vec2 v) { return {v.x * S, v.y * S}; }
Vec2 FromB2(b2Vec2 v) { return {v.x / S, v.y / S}; }

Vec2 Rotate(Vec2 v, float radians) {
  if (radians == 0.0f) return v;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType ToB2(Rigidbody::BodyType t) {
  switch (t) {
    case Rigidbody::BodyType::Kinematic:
      return b2_kinematicBody;
    case Rigidbody::BodyType::Static:
      return b2_staticBody;
    case Rigidbody::BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

Rigidbody* FindBody(const Collider& c) {
  for (const Entity* e = &c.GetEntity(); e; e = e->Parent()) {
    for (const auto& comp : e->Components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->IsDestroyRequested()) return rb;
    }
  }
  return nullptr;
}

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Makes a Box2D polygon of points (metres) the way Box2D would accept it: points closer than its weld
/// distance merged, the convex hull taken, and at least a triangle of some area left. False otherwise.
bool MakePolygon(const b2Vec2* in, int n, b2PolygonShape& out) {
  b2Vec2 pts[b2_maxPolygonVertices];
  int m = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < n && m < b2_maxPolygonVertices; ++i) {
    bool unique = true;
    for (int j = 0; j < m; ++j) {
      if (b2DistanceSquared(in[i], pts[j]) < weld * weld) {
        unique = false;
        break;
      }
    }
    if (unique) pts[m++] = in[i];
  }
  if (m < 3) return false;
  // Monotone chain hull.
  std::sort(pts, pts + m, [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  b2Vec2 hull[2 * b2_maxPolygonVertices];
  int k = 0;
  for (int i = 0; i < m; ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  for (int i = m - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  const int h = k - 1;
  if (h < 3) return false;
  float area = 0.0f;
  for (int i = 0; i < h; ++i) area += b2Cross(hull[i], hull[(i + 1) % h]);
  if (area * 0.5f <= 4.0f * b2_linearSlop * b2_linearSlop) return false;
  out.Set(hull, h);
  return true;
}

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

uint32_t TransformStamp(const Entity& e, const Entity* stopAt) {
  uint32_t s = 0;
  for (const Entity* p = &e; p && p != stopAt; p = p->Parent()) s += p->TransformVersion();
  return s;
}

// --- Box2D callbacks ---------------------------------------------------------------------------------

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const bool sensor = fa->IsSensor() || fb->IsSensor();
    Event e{};
    e.kind = sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    if (!sensor) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.normal = {wm.normal.x, wm.normal.y};
      e.pointCount = contact->GetManifold()->pointCount;
      for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
      const b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
      e.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
      e.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    world_.OnBeginContact(*fa, *fb, e, sensor);
  }

  void EndContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    world_.OnEndContact(*fa, *fb, fa->IsSensor() || fb->IsSensor());
  }

 private:
  PhysicsWorld& world_;
};

/// Layers decide which fixtures meet. Box2D's own category bits are 16 wide while the engine has 32
/// layers, so the test reads the full collision matrix instead.
class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return CollisionMatrix::Collides(ColliderOf(a)->GetEntity().Layer(), ColliderOf(b)->GetEntity().Layer());
  }
};

// --- the world ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Engine::Get()) {}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine),
      world_(std::make_unique<b2World>(ToB2(Vec2(0.0f, -300.0f)))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>()) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  colliders_.reserve(1024);
  bodies_.reserve(1024);
  pairs_.reserve(256);
  events_.reserve(1024);
  scratchColliders_.reserve(64);
  scratchKeys_.resize(64);
  matrixVersion_ = CollisionMatrix::Version();
}

PhysicsWorld::~PhysicsWorld() {
  // Entities outlive no engine, so every collider and body has left already; this only guards against a
  // world torn down on its own.
  for (Collider* c : colliders_) {
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->body_ = nullptr;
    c->worldIndex_ = -1;
    c->world_ = nullptr;
  }
  for (Rigidbody* rb : bodies_) {
    rb->body_ = nullptr;
    rb->worldIndex_ = -1;
    rb->world_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }

bool Collider::IsInWorld() const { return fixture_ && fixture_->GetBody()->IsEnabled(); }

// --- colliders ---------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.worldIndex_ >= 0) return;
  c.worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.worldIndex_ < 0) return;
  Detach(c);
  DropOwnTrackedPairs(c);  // a held overlap of a collider left without a fixture (an unusable shape) too
  const int i = c.worldIndex_;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c.worldIndex_ = -1;
  Deliver();
}

void PhysicsWorld::Attach(Collider& c) {
  Rigidbody* rb = FindBody(c);
  c.body_ = rb;
  c.parentAtBuild_ = c.GetEntity().Parent();
  if (rb) {
    EnsureBox2DBody(*rb);
    rb->colliders_.push_back(&c);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(c.GetEntity().Position().XY());
    def.angle = c.GetEntity().Rotation() * math::DEG2RAD;
    c.ownBody_ = world_->CreateBody(&def);
  }
  BuildFixture(c);
}

void PhysicsWorld::Detach(Collider& c) {
  DestroyFixture(c);
  if (c.body_) {
    std::erase(c.body_->colliders_, &c);
    c.body_ = nullptr;
  }
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
}

namespace {

/// The collider's shape in the frame of its Box2D body (metres), from the entities' current transforms.
/// Returns 0 for no usable shape, 1 for a circle, 2 for a polygon.
int LocalB2Shape(const Collider& c, const Entity& frame, b2CircleShape& circle, b2PolygonShape& polygon) {
  const Collider::Shape s = c.WorldShape();
  if (!s.circle && s.count < 3) return 0;
  const Vec2 origin = frame.Position().XY();
  const float angle = -frame.Rotation() * math::DEG2RAD;
  auto local = [&](Vec2 p) { return ToB2(Rotate(p - origin, angle)); };
  if (s.circle) {
    if (!std::isfinite(s.radius) || !std::isfinite(s.center.x) || !std::isfinite(s.center.y)) return 0;
    circle.m_p = local(s.center);
    circle.m_radius = s.radius * S;
    return 1;
  }
  b2Vec2 pts[8];
  for (int i = 0; i < s.count; ++i) {
    if (!std::isfinite(s.points[i].x) || !std::isfinite(s.points[i].y)) return 0;
    pts[i] = local(s.points[i]);
  }
  return MakePolygon(pts, s.count, polygon) ? 2 : 0;
}

}  // namespace

void PhysicsWorld::BuildFixture(Collider& c) {
  b2Body* body = c.body_ ? c.body_->body_ : c.ownBody_;
  if (!body) return;
  const Entity& e = c.GetEntity();
  const Entity& frame = c.body_ ? c.body_->GetEntity() : e;
  c.MarkShapeApplied();
  c.appliedOffset_ = c.offset;
  c.appliedTrigger_ = c.isTrigger;
  c.appliedFriction_ = c.friction;
  c.appliedBounciness_ = c.bounciness;
  c.stamp_ = c.body_ ? TransformStamp(e, &frame) : TransformStamp(e);
  c.scaleAtBuild_ = e.LossyScale();

  b2CircleShape circle;
  b2PolygonShape polygon;
  const int kind = LocalB2Shape(c, frame, circle, polygon);
  if (kind == 0) {
    if (!c.badShapeReported_) {
      c.badShapeReported_ = true;
      Log::Error(c.GetType().name, " on \"", e.Name(),
                 "\": its shape is unusable (no area, fewer than 3 or more than 8 points, or not a number); "
                 "it stays out of the physics world until it is fixed");
    }
    return;
  }
  c.badShapeReported_ = false;
  b2FixtureDef def;
  def.shape = kind == 1 ? static_cast<const b2Shape*>(&circle) : &polygon;
  def.density = c.isTrigger ? 0.0f : 1.0f;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = body->CreateFixture(&def);
  if (c.body_) ApplyMass(*c.body_);
}

void PhysicsWorld::DestroyFixture(Collider& c) {
  if (!c.fixture_) return;
  DropOwnTrackedPairs(c);
  b2Body* body = c.fixture_->GetBody();
  b2Fixture* f = c.fixture_;
  c.fixture_ = nullptr;
  body->DestroyFixture(f);  // ends its contacts: the exits are recorded
  if (c.body_) ApplyMass(*c.body_);
}

bool PhysicsWorld::UpdateShapeInPlace(Collider& c) {
  if (!c.fixture_) return false;
  const Entity& e = c.GetEntity();
  const Entity& frame = c.body_ ? c.body_->GetEntity() : e;
  b2CircleShape circle;
  b2PolygonShape polygon;
  const int kind = LocalB2Shape(c, frame, circle, polygon);
  b2Shape* shape = c.fixture_->GetShape();
  const int had = shape->GetType() == b2Shape::e_circle ? 1 : 2;
  if (kind != had) return false;
  if (kind == 1) {
    auto* s = static_cast<b2CircleShape*>(shape);
    s->m_p = circle.m_p;
    s->m_radius = circle.m_radius;
  } else {
    *static_cast<b2PolygonShape*>(shape) = polygon;
  }
  c.MarkShapeApplied();
  c.appliedOffset_ = c.offset;
  c.stamp_ = c.body_ ? TransformStamp(e, &frame) : TransformStamp(e);
  c.scaleAtBuild_ = e.LossyScale();
  // Setting the same pose refreshes the fixture's box in the broad phase.
  b2Body* body = c.fixture_->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (c.body_) {
    ApplyMass(*c.body_);
    body->SetAwake(true);
  }
  return true;
}

void PhysicsWorld::Refilter(Collider& c) {
  if (!c.fixture_) return;
  c.fixture_->Refilter();
  // Setting the same pose makes Box2D look for the pairs that the new filter allows at its next step
  // (otherwise it would only find them one step later).
  b2Body* body = c.fixture_->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
}

// --- bodies ------------------------------------------------------------------------------------------

void PhysicsWorld::EnsureBox2DBody(Rigidbody& rb) {
  if (rb.body_) return;
  const Entity& e = rb.GetEntity();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  def.position = ToB2(e.Position().XY());
  def.angle = e.Rotation() * math::DEG2RAD;
  def.enabled = false;
  def.fixedRotation = rb.freezeRotation;
  def.bullet = rb.continuous;
  def.gravityScale = rb.gravityScale;
  def.linearDamping = rb.linearDamping;
  def.angularDamping = rb.angularDamping;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.appliedType_ = rb.bodyType;
  rb.appliedFreezeRotation_ = rb.freezeRotation;
  rb.appliedContinuous_ = rb.continuous;
  rb.appliedGravityScale_ = rb.gravityScale;
  rb.appliedLinearDamping_ = rb.linearDamping;
  rb.appliedAngularDamping_ = rb.angularDamping;
  rb.enabledInWorld_ = false;
  rb.stamp_ = TransformStamp(e);
  rb.scaleAtSync_ = e.LossyScale();
  ApplyMass(rb);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.worldIndex_ >= 0) return;
  rb.worldIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  EnsureBox2DBody(rb);
  rb.stamp_ = ~rb.stamp_;  // take the entity's pose, which may have changed while the body was away
  SyncBodyTransform(rb);
  rb.hasPrevious_ = false;
  // Colliders below that were static or on a farther body belong to this one now.
  scratchColliders_.clear();
  rb.GetEntity().GetComponentsInChildren<Collider>(scratchColliders_);
  for (size_t i = 0; i < scratchColliders_.size(); ++i) {
    Collider& c = *scratchColliders_[i];
    if (c.worldIndex_ >= 0 && c.body_ != &rb && FindBody(c) == &rb) {
      Detach(c);
      Attach(c);
    }
  }
  ApplyBodySettings(rb);
  Deliver();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.worldIndex_ < 0) return;
  const int i = rb.worldIndex_;
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  rb.worldIndex_ = -1;
  rb.run_.moving = false;
  rb.showingInterpolated_ = false;
  if (rb.body_) UpdateBodyEnabled(rb);
  Deliver();
}

void PhysicsWorld::ReleaseBody(Rigidbody& rb) {
  RemoveBody(rb);
  // Colliders still on it go to the next body up, or become static, unless they are going too.
  scratchColliders_.assign(rb.colliders_.begin(), rb.colliders_.end());
  for (size_t i = 0; i < scratchColliders_.size(); ++i) {
    Collider& c = *scratchColliders_[i];
    Detach(c);
    if (c.worldIndex_ >= 0 && !c.IsDestroyRequested()) Attach(c);
  }
  rb.colliders_.clear();
  if (rb.body_) {
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
  Deliver();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
  if (!rb.body_) return;
  b2Body& b = *rb.body_;
  bool massDirty = rb.mass != rb.appliedMass_;
  if (rb.bodyType != rb.appliedType_) {
    // Box2D ends the body's contacts and makes new ones at the next step; overlaps with triggers are held
    // meanwhile, so that a change of type is no departure.
    holding_ = true;
    DropOwnTrackedPairs(rb);
    rb.appliedType_ = rb.bodyType;
    b.SetType(ToB2(rb.bodyType));
    holding_ = false;
    massDirty = true;
  }
  if (rb.freezeRotation != rb.appliedFreezeRotation_) {
    rb.appliedFreezeRotation_ = rb.freezeRotation;
    b.SetFixedRotation(rb.freezeRotation);
    massDirty = true;
  }
  if (rb.gravityScale != rb.appliedGravityScale_) {
    rb.appliedGravityScale_ = rb.gravityScale;
    b.SetGravityScale(rb.gravityScale);
  }
  if (rb.linearDamping != rb.appliedLinearDamping_) {
    rb.appliedLinearDamping_ = rb.linearDamping;
    b.SetLinearDamping(std::max(0.0f, rb.linearDamping));
  }
  if (rb.angularDamping != rb.appliedAngularDamping_) {
    rb.appliedAngularDamping_ = rb.angularDamping;
    b.SetAngularDamping(std::max(0.0f, rb.angularDamping));
  }
  if (rb.continuous != rb.appliedContinuous_) {
    rb.appliedContinuous_ = rb.continuous;
    b.SetBullet(rb.continuous);
  }
  if (massDirty) ApplyMass(rb);
  UpdateBodyEnabled(rb);
}

void PhysicsWorld::ApplyMass(Rigidbody& rb) {
  b2Body& b = *rb.body_;
  rb.appliedMass_ = rb.mass;
  if (b.GetType() != b2_dynamicBody) return;
  b.ResetMassData();
  b2MassData md;
  b.GetMassData(&md);
  const float m = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
  if (md.mass > 0.0f) {
    const float centreInertia = (md.I - md.mass * b2Dot(md.center, md.center)) * (m / md.mass);
    md.I = centreInertia + m * b2Dot(md.center, md.center);
  } else {
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = m;
  b.SetMassData(&md);
}

void PhysicsWorld::UpdateBodyEnabled(Rigidbody& rb) {
  const bool should = rb.worldIndex_ >= 0 && rb.simulated && rb.IsActiveAndEnabled();
  if (should == rb.body_->IsEnabled()) return;
  if (!should) {
    DropOwnTrackedPairs(rb);
    rb.run_.moving = false;
  }
  rb.body_->SetEnabled(should);  // off: ends every contact of its colliders, recording the exits
  rb.enabledInWorld_ = should;
  if (should) {
    rb.body_->SetAwake(true);
    rb.hasPrevious_ = false;
  }
}

// --- keeping Box2D in step with the entities ---------------------------------------------------------

void PhysicsWorld::Teleport(b2Body& body, Vec2 position, float degrees) {
  const b2Vec2 p = ToB2(position);
  const float a = degrees * math::DEG2RAD;
  if (p == body.GetPosition() && a == body.GetAngle()) return;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) {
    Log::ErrorOnce("physics-nan-pose",
                   "physics: an entity with a body or collider was put at a position or rotation "
                   "that is not a number; its body stays where it was");
    return;
  }
  body.SetTransform(p, a);
  if (!body.IsEnabled()) return;
  if (body.GetType() != b2_staticBody) body.SetAwake(true);
  if (body.GetType() == b2_dynamicBody) return;
  // Box2D leaves sleeping bodies alone when a static or kinematic body is put somewhere new: wake the
  // ones it touched and the ones it lands on.
  for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  struct Waker : b2QueryCallback {
    const b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      if (b != self && b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = &body;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) world_->QueryAABB(&waker, f->GetAABB(0));
}

void PhysicsWorld::SyncBodyTransform(Rigidbody& rb) {
  const Entity& e = rb.GetEntity();
  const uint32_t stamp = TransformStamp(e);
  if (stamp == rb.stamp_) return;
  rb.stamp_ = stamp;
  Teleport(*rb.body_, e.Position().XY(), e.Rotation());
  rb.hasPrevious_ = false;
  rb.showingInterpolated_ = false;
  const Vec3 scale = e.LossyScale();
  if (scale != rb.scaleAtSync_) {
    rb.scaleAtSync_ = scale;
    for (size_t i = 0; i < rb.colliders_.size(); ++i) {
      Collider& c = *rb.colliders_[i];
      if (!UpdateShapeInPlace(c)) {
        DestroyFixture(c);
        BuildFixture(c);
      }
    }
  }
}

void PhysicsWorld::SyncColliderTransform(Collider& c, bool full) {
  if (c.IsDestroyRequested()) return;
  const Entity& e = c.GetEntity();
  if (full) {
    if (c.isTrigger != c.appliedTrigger_ || e.Parent() != c.parentAtBuild_) {
      // A flipped trigger flag rebuilds the fixture; its overlaps are held over the rebuild, and those
      // that still have a trigger in them go on at the next step.
      holding_ = c.isTrigger != c.appliedTrigger_;
      Detach(c);
      Attach(c);
      holding_ = false;
      return;
    }
    if (c.fixture_ && c.friction != c.appliedFriction_) c.fixture_->SetFriction(c.appliedFriction_ = c.friction);
    if (c.fixture_ && c.bounciness != c.appliedBounciness_) {
      c.fixture_->SetRestitution(c.appliedBounciness_ = c.bounciness);
    }
  }
  bool rebuild = c.offset != c.appliedOffset_ || c.IsShapeDirty();
  if (c.body_) {
    rebuild = rebuild || TransformStamp(e, &c.body_->GetEntity()) != c.stamp_;
  } else if (c.ownBody_) {
    const uint32_t stamp = TransformStamp(e);
    if (stamp != c.stamp_) {
      c.stamp_ = stamp;
      Teleport(*c.ownBody_, e.Position().XY(), e.Rotation());
      rebuild = rebuild || e.LossyScale() != c.scaleAtBuild_;
    }
  }
  if (!rebuild) return;
  if (!UpdateShapeInPlace(c)) {
    DestroyFixture(c);
    BuildFixture(c);
  }
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i]->body_) SyncBodyTransform(*bodies_[i]);
  }
  for (size_t i = 0; i < colliders_.size(); ++i) SyncColliderTransform(*colliders_[i], false);
}

void PhysicsWorld::SyncAll() {
  if (CollisionMatrix::Version() != matrixVersion_) {
    matrixVersion_ = CollisionMatrix::Version();
    for (Collider* c : colliders_) Refilter(*c);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (!rb.body_) continue;
    ApplyBodySettings(rb);  // also takes a body being destroyed out of the world
    SyncBodyTransform(rb);
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (c.IsDestroyRequested()) {
      if (c.fixture_) DestroyFixture(c);
      continue;
    }
    SyncColliderTransform(c, true);
  }
}

void PhysicsWorld::WritePose(Rigidbody& rb, Vec2 position, float degrees) {
  Entity& e = rb.GetEntity();
  e.SetPosition(position);
  if (!rb.freezeRotation || std::fabs(e.Rotation() - degrees) > 1e-4f) e.SetRotation(degrees);
  rb.stamp_ = TransformStamp(e);
}

// --- the step ----------------------------------------------------------------------------------------

void PhysicsWorld::BeginFrame() {
  // The entities of interpolated bodies showed an in-between pose for drawing; game code works with the
  // true one (unless it moved the entity meanwhile, which then wins).
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (!rb.showingInterpolated_) continue;
    rb.showingInterpolated_ = false;
    if (rb.body_ && TransformStamp(rb.GetEntity()) == rb.stamp_) WritePose(rb, rb.Position(), rb.Rotation());
  }
}

void PhysicsWorld::StepPhysics(float dt) {
  SyncAll();
  Deliver();
  ++step_;

  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (!rb.body_ || !rb.body_->IsEnabled()) continue;
    if (rb.run_.moving && dt > 0.0f) rb.body_->SetLinearVelocity(ToB2((rb.run_.moveTarget - rb.Position()) / dt));
    if (rb.interpolate) {
      rb.previousPosition_ = rb.Position();
      rb.previousAngle_ = rb.Rotation();
      rb.hasPrevious_ = true;
    }
  }

  stepping_ = true;
  world_->Step(dt, velocityIterations, positionIterations);
  stepping_ = false;

  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (!rb.body_ || !rb.body_->IsEnabled()) continue;
    const bool moved = rb.run_.moving;
    if (moved) {
      rb.run_.moving = false;
      rb.body_->SetLinearVelocity(ToB2(rb.run_.velocityBeforeMove));
      // A kinematic move longer than Box2D's limit per step still ends where it was asked to.
      if (rb.body_->GetType() == b2_kinematicBody && (rb.Position() - rb.run_.moveTarget).SqrMagnitude() > 1e-8f) {
        rb.body_->SetTransform(ToB2(rb.run_.moveTarget), rb.body_->GetAngle());
      }
    }
    if (rb.body_->GetType() != b2_staticBody && (rb.body_->IsAwake() || moved)) {
      WritePose(rb, rb.Position(), rb.Rotation());
    }
  }

  TrackKinematicTriggers();
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i].enteredStep < step_) events_.push_back({EventKind::TriggerStay, pairs_[i].a, pairs_[i].b});
  }
  Deliver();
}

void PhysicsWorld::Draw() {
  const float alpha =
      math::Clamp01(static_cast<float>(engine_->GetClock().physicsAccumulator / Time::FIXED_DELTA_TIME));
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (!rb.interpolate || !rb.hasPrevious_ || !rb.body_ || !rb.body_->IsEnabled()) continue;
    if (TransformStamp(rb.GetEntity()) != rb.stamp_) continue;  // game code moved it: show that
    const Vec2 p = math::Lerp(rb.previousPosition_, rb.Position(), alpha);
    const float a = math::Lerp(rb.previousAngle_, rb.Rotation(), alpha);
    WritePose(rb, p, a);
    rb.showingInterpolated_ = true;
  }
}

// --- contacts ----------------------------------------------------------------------------------------

int PhysicsWorld::FindPair(const Collider* a, const Collider* b) const {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const TriggerPair& p = pairs_[i];
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return static_cast<int>(i);
  }
  return -1;
}

void PhysicsWorld::OnBeginContact(b2Fixture& fa, b2Fixture& fb, const Event& e, bool sensor) {
  Collider* a = ColliderOf(&fa);
  Collider* b = ColliderOf(&fb);
  if (sensor) {
    if (const int i = FindPair(a, b); i >= 0) {
      // A held overlap that Box2D found again (or one this world tracked that Box2D now sees): it goes
      // on, with no second enter.
      pairs_[i].held = false;
      pairs_[i].ownTracking = false;
      pairs_[i].seenStep = step_;
      return;
    }
    pairs_.push_back({a, b, step_, step_, false});
  }
  Event copy = e;
  copy.a = a;
  copy.b = b;
  events_.push_back(copy);
}

void PhysicsWorld::OnEndContact(b2Fixture& fa, b2Fixture& fb, bool sensor) {
  if (!sensor) return;
  Collider* a = ColliderOf(&fa);
  Collider* b = ColliderOf(&fb);
  const int i = FindPair(a, b);
  if (i < 0) return;
  if (holding_) {
    pairs_[i].held = true;
    return;
  }
  pairs_.erase(pairs_.begin() + i);
  events_.push_back({EventKind::TriggerExit, a, b});
}

void PhysicsWorld::DropOwnTrackedPairs(const Collider& c) {
  for (size_t i = pairs_.size(); i-- > 0;) {
    const TriggerPair p = pairs_[i];
    if (p.a != &c && p.b != &c) continue;
    if (holding_) {
      if (p.ownTracking) pairs_[i].held = true;
    } else if (p.ownTracking || p.held) {
      // Box2D has no contact for these: the world ends them itself.
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
      events_.push_back({EventKind::TriggerExit, p.a, p.b});
    }
  }
}

void PhysicsWorld::DropOwnTrackedPairs(const Rigidbody& rb) {
  for (Collider* c : rb.colliders_) DropOwnTrackedPairs(*c);
}

void PhysicsWorld::TrackKinematicTriggers() {
  // Box2D makes no contacts between two bodies of which none is dynamic. Triggers still see such pairs
  // when one of them is kinematic (a moving trigger passing a static one, a kinematic body through a
  // static trigger), so the world tracks those overlaps itself.
  struct Finder : b2QueryCallback {
    PhysicsWorld* world;
    Collider* self;
    b2Fixture* fixture;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* own = fixture->GetBody();
      b2Body* other = f->GetBody();
      if (other == own || other->GetType() == b2_dynamicBody || !other->IsEnabled()) return true;
      if (!fixture->IsSensor() && !f->IsSensor()) return true;
      Collider* o = ColliderOf(f);
      if (!CollisionMatrix::Collides(self->GetEntity().Layer(), o->GetEntity().Layer())) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, own->GetTransform(), other->GetTransform())) {
        return true;
      }
      const int i = world->FindPair(self, o);
      if (i >= 0) {
        TriggerPair& p = world->pairs_[i];
        p.seenStep = world->step_;
        if (p.held) {
          p.held = false;
          p.ownTracking = true;
        }
      } else {
        world->pairs_.push_back({self, o, world->step_, world->step_, true});
        world->events_.push_back({EventKind::TriggerEnter, self, o});
      }
      return true;
    }
  } finder;
  finder.world = this;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!c.fixture_) continue;
    const b2Body* body = c.fixture_->GetBody();
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    finder.self = &c;
    finder.fixture = c.fixture_;
    world_->QueryAABB(&finder, c.fixture_->GetAABB(0));
  }
  // Tracked pairs no query saw, and held pairs Box2D did not find again, go on while their shapes still
  // overlap with a trigger in them (two static colliders, say, that no query looks at); the others end.
  for (size_t i = pairs_.size(); i-- > 0;) {
    TriggerPair& p = pairs_[i];
    if (!p.held && (!p.ownTracking || p.seenStep == step_)) continue;
    if (StillOverlapping(p)) {
      p.held = false;
      p.ownTracking = true;
      p.seenStep = step_;
      continue;
    }
    const TriggerPair gone = p;
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
    events_.push_back({EventKind::TriggerExit, gone.a, gone.b});
  }
}

bool PhysicsWorld::StillOverlapping(const TriggerPair& p) const {
  const b2Fixture* fa = p.a->fixture_;
  const b2Fixture* fb = p.b->fixture_;
  if (!fa || !fb || !fa->GetBody()->IsEnabled() || !fb->GetBody()->IsEnabled()) return false;
  if (!fa->IsSensor() && !fb->IsSensor()) return false;
  if (fa->GetBody() == fb->GetBody()) return false;
  if (!CollisionMatrix::Collides(p.a->GetEntity().Layer(), p.b->GetEntity().Layer())) return false;
  return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                       fb->GetBody()->GetTransform());
}

void PhysicsWorld::Deliver() {
  if (delivering_ || stepping_) return;
  delivering_ = true;
  // Hooks may cause more contacts to end (a collider disabled in a hook); those join this pass.
  constexpr size_t MAX_EVENTS_PER_PASS = 100000;
  for (size_t i = 0; i < events_.size(); ++i) {
    if (i == MAX_EVENTS_PER_PASS) {
      Log::ErrorOnce("physics-contact-storm", "physics: contact hooks keep causing new contacts (", MAX_EVENTS_PER_PASS,
                     " in one pass); the rest of this pass is dropped");
      break;
    }
    const Event e = events_[i];
    if (e.kind != EventKind::TriggerExit && (e.a->IsDestroyRequested() || e.b->IsDestroyRequested())) continue;
    Dispatch(e, *e.a, *e.b, true);
    Dispatch(e, *e.b, *e.a, false);
  }
  events_.clear();
  delivering_ = false;
}

void PhysicsWorld::Dispatch(const Event& e, Collider& self, Collider& other, bool selfIsA) {
  Entity& entity = self.GetEntity();
  const bool exit = e.kind == EventKind::TriggerExit;
  for (size_t k = 0; k < entity.Components().size(); ++k) {
    Component* comp = entity.Components()[k].get();
    // An exit also reaches the components of an entity that has just been deactivated.
    if (exit ? (!comp->IsEnabled() || comp->IsDestroyRequested()) : !comp->IsActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        comp->OnTriggerEnter(other);
        break;
      case EventKind::TriggerStay:
        comp->OnTriggerStay(other);
        break;
      case EventKind::TriggerExit:
        comp->OnTriggerExit(other);
        break;
      case EventKind::CollisionEnter: {
        Collision col;
        col.collider = &other;
        col.rigidbody = other.body_;
        col.otherCollider = &self;
        col.pointCount = e.pointCount;
        col.points[0] = e.points[0];
        col.points[1] = e.points[1];
        col.normal = selfIsA ? -e.normal : e.normal;
        col.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        comp->OnCollisionEnter(col);
        break;
      }
    }
  }
}

// --- queries -----------------------------------------------------------------------------------------

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results) {
  if (results.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  SyncTransforms();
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
  q.hitTriggers = queriesHitTriggers;
  const float r = (radius + TOUCH_TOLERANCE) * S;
  world_->QueryAABB(&q, b2AABB{{q.center.x - r, q.center.y - r}, {q.center.x + r, q.center.y + r}});
  return q.count;
}

int PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results) {
  const Vec2 dir = direction.Normalized();
  if (results.empty() || dir.SqrMagnitude() == 0.0f || !(distance >= 0.0f)) return 0;
  SyncTransforms();
  if (scratchKeys_.size() < results.size()) scratchKeys_.resize(results.size());
  const float length = std::min(distance, MAX_QUERY_DISTANCE);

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
  inside.hitTriggers = queriesHitTriggers;
  world_->QueryAABB(&inside, b2AABB{inside.p, inside.p});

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
    ray.hitTriggers = queriesHitTriggers;
    world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
  }
  return hits.count;
}

int PhysicsWorld::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
                          std::span<RaycastHit> results) {
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return 0;
  Collider::Shape box;
  box.count = 4;
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) box.points[i] = center + Rotate(corners[i], angle * math::DEG2RAD);
  return ShapeCast(box, direction, distance, mask, results);
}

int PhysicsWorld::ShapeCast(const Collider::Shape& shape, Vec2 direction, float distance, LayerMask mask,
                            std::span<RaycastHit> results, const b2Body* ignoreBody) {
  const Vec2 dir = direction.Normalized();
  if (results.empty() || dir.SqrMagnitude() == 0.0f || !(distance >= 0.0f)) return 0;
  if (!shape.circle && shape.count < 1) return 0;
  SyncTransforms();
  if (scratchKeys_.size() < results.size()) scratchKeys_.resize(results.size());
  const float length = std::min(distance, MAX_QUERY_DISTANCE);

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
  cast.hitTriggers = queriesHitTriggers;
  cast.ignore = ignoreBody;

  Aabb b = ShapeBounds(shape);
  cast.startLo = b.min - Vec2(CAST_START_CONTACT, CAST_START_CONTACT);
  cast.startHi = b.max + Vec2(CAST_START_CONTACT, CAST_START_CONTACT);
  const Vec2 move = dir * length;
  const Vec2 lo{std::min(b.min.x, b.min.x + move.x), std::min(b.min.y, b.min.y + move.y)};
  const Vec2 hi{std::max(b.max.x, b.max.x + move.x), std::max(b.max.y, b.max.y + move.y)};
  world_->QueryAABB(&cast, b2AABB{ToB2(lo), ToB2(hi)});
  return cast.count;
}

// --- shorthands --------------------------------------------------------------------------------------

namespace Physics {

int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results) {
  return PhysicsWorld::Get().OverlapCircle(center, radius, mask, results);
}

int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results) {
  return PhysicsWorld::Get().Raycast(origin, direction, distance, mask, results);
}

int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
            std::span<RaycastHit> results) {
  return PhysicsWorld::Get().BoxCast(center, size, angle, direction, distance, mask, results);
}

}  // namespace Physics

}  // namespace grondel
