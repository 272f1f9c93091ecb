#include "platform/physics/BodyLifecycle.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {
namespace {

using b2bridge::S;
using b2bridge::ToB2;
using b2bridge::TransformStamp;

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

/// The collider's shape in the frame of its Box2D body (metres), from the entities' current transforms.
/// Returns 0 for no usable shape, 1 for a circle, 2 for a polygon.
int LocalB2Shape(const Collider& c, const Entity& frame, b2CircleShape& circle, b2PolygonShape& polygon) {
  const Collider::Shape s = c.WorldShape();
  if (!s.circle && s.count < 3) return 0;
  const Vec2 origin = frame.Position().XY();
  const float angle = -frame.Rotation() * math::DEG2RAD;
  auto local = [&](Vec2 p) { return ToB2(b2bridge::Rotate(p - origin, angle)); };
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

BodyLifecycle::BodyLifecycle(b2World& world, ContactTracker& contacts) : world_(world), contacts_(contacts) {
  colliders_.reserve(1024);
  bodies_.reserve(1024);
  scratchColliders_.reserve(64);
}

BodyLifecycle::~BodyLifecycle() {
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
}

// --- colliders ---------------------------------------------------------------------------------------

bool BodyLifecycle::AddCollider(Collider& c) {
  if (c.worldIndex_ >= 0) return false;
  c.worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  Attach(c);
  return true;
}

bool BodyLifecycle::RemoveCollider(Collider& c) {
  if (c.worldIndex_ < 0) return false;
  Detach(c);
  contacts_.DropOwnTrackedPairs(c);  // a held overlap of a collider left without a fixture (an unusable shape) too
  const int i = c.worldIndex_;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c.worldIndex_ = -1;
  return true;
}

void BodyLifecycle::Attach(Collider& c) {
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
    c.ownBody_ = world_.CreateBody(&def);
  }
  BuildFixture(c);
}

void BodyLifecycle::Detach(Collider& c) {
  DestroyFixture(c);
  if (c.body_) {
    std::erase(c.body_->colliders_, &c);
    c.body_ = nullptr;
  }
  if (c.ownBody_) {
    world_.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
}

void BodyLifecycle::Reattach(Collider& c) {
  Detach(c);
  Attach(c);
}

void BodyLifecycle::BuildFixture(Collider& c) {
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

void BodyLifecycle::DestroyFixture(Collider& c) {
  if (!c.fixture_) return;
  contacts_.DropOwnTrackedPairs(c);
  b2Body* body = c.fixture_->GetBody();
  b2Fixture* f = c.fixture_;
  c.fixture_ = nullptr;
  body->DestroyFixture(f);  // ends its contacts: the exits are recorded
  if (c.body_) ApplyMass(*c.body_);
}

bool BodyLifecycle::UpdateShapeInPlace(Collider& c) {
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

void BodyLifecycle::RebuildShape(Collider& c) {
  if (!UpdateShapeInPlace(c)) {
    DestroyFixture(c);
    BuildFixture(c);
  }
}

void BodyLifecycle::Refilter(Collider& c) {
  if (!c.fixture_) return;
  c.fixture_->Refilter();
  // Setting the same pose makes Box2D look for the pairs that the new filter allows at its next step
  // (otherwise it would only find them one step later).
  b2Body* body = c.fixture_->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
}

// --- bodies ------------------------------------------------------------------------------------------

void BodyLifecycle::EnsureBox2DBody(Rigidbody& rb) {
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
  rb.body_ = world_.CreateBody(&def);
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

bool BodyLifecycle::AddBody(Rigidbody& rb) {
  if (rb.worldIndex_ >= 0) return false;
  rb.worldIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  EnsureBox2DBody(rb);
  return true;
}

void BodyLifecycle::AdoptColliders(Rigidbody& rb) {
  scratchColliders_.clear();
  rb.GetEntity().GetComponentsInChildren<Collider>(scratchColliders_);
  for (size_t i = 0; i < scratchColliders_.size(); ++i) {
    Collider& c = *scratchColliders_[i];
    if (c.worldIndex_ >= 0 && c.body_ != &rb && FindBody(c) == &rb) Reattach(c);
  }
  ApplySettings(rb);
}

bool BodyLifecycle::RemoveBody(Rigidbody& rb) {
  if (rb.worldIndex_ < 0) return false;
  const int i = rb.worldIndex_;
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  rb.worldIndex_ = -1;
  rb.run_.moving = false;
  rb.showingInterpolated_ = false;
  if (rb.body_) UpdateBodyEnabled(rb);
  return true;
}

void BodyLifecycle::ReleaseBody(Rigidbody& rb) {
  scratchColliders_.assign(rb.colliders_.begin(), rb.colliders_.end());
  for (size_t i = 0; i < scratchColliders_.size(); ++i) {
    Collider& c = *scratchColliders_[i];
    Detach(c);
    if (c.worldIndex_ >= 0 && !c.IsDestroyRequested()) Attach(c);
  }
  rb.colliders_.clear();
  if (rb.body_) {
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
}

void BodyLifecycle::ApplySettings(Rigidbody& rb) {
  if (!rb.body_) return;
  b2Body& b = *rb.body_;
  bool massDirty = rb.mass != rb.appliedMass_;
  if (rb.bodyType != rb.appliedType_) {
    // Box2D ends the body's contacts and makes new ones at the next step; overlaps with triggers are held
    // meanwhile, so that a change of type is no departure.
    contacts_.SetHolding(true);
    contacts_.DropOwnTrackedPairs(rb);
    rb.appliedType_ = rb.bodyType;
    b.SetType(ToB2(rb.bodyType));
    contacts_.SetHolding(false);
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

void BodyLifecycle::ApplyMass(Rigidbody& rb) {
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

void BodyLifecycle::UpdateBodyEnabled(Rigidbody& rb) {
  const bool should = rb.worldIndex_ >= 0 && rb.simulated && rb.IsActiveAndEnabled();
  if (should == rb.body_->IsEnabled()) return;
  if (!should) {
    contacts_.DropOwnTrackedPairs(rb);
    rb.run_.moving = false;
  }
  rb.body_->SetEnabled(should);  // off: ends every contact of its colliders, recording the exits
  rb.enabledInWorld_ = should;
  if (should) {
    rb.body_->SetAwake(true);
    rb.hasPrevious_ = false;
  }
}

}  // namespace grondel
