#include "platform/physics/TransformSync.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyLifecycle.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

using b2bridge::ToB2;
using b2bridge::TransformStamp;

TransformSync::TransformSync(b2World& world, BodyLifecycle& bodies, ContactTracker& contacts)
    : world_(world), bodies_(bodies), contacts_(contacts), matrixVersion_(CollisionMatrix::Version()) {}

// --- towards Box2D -----------------------------------------------------------------------------------

void TransformSync::Teleport(b2Body& body, Vec2 position, float degrees) {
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
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) world_.QueryAABB(&waker, f->GetAABB(0));
}

void TransformSync::SyncBodyTransform(Rigidbody& rb) {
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
    for (size_t i = 0; i < rb.colliders_.size(); ++i) bodies_.RebuildShape(*rb.colliders_[i]);
  }
}

void TransformSync::TakeEntityPose(Rigidbody& rb) {
  rb.stamp_ = ~rb.stamp_;
  SyncBodyTransform(rb);
  rb.hasPrevious_ = false;
}

void TransformSync::SyncColliderTransform(Collider& c, bool full) {
  if (c.IsDestroyRequested()) return;
  const Entity& e = c.GetEntity();
  if (full) {
    if (c.isTrigger != c.appliedTrigger_ || e.Parent() != c.parentAtBuild_) {
      // A flipped trigger flag rebuilds the fixture; its overlaps are held over the rebuild, and those
      // that still have a trigger in them go on at the next step.
      contacts_.SetHolding(c.isTrigger != c.appliedTrigger_);
      bodies_.Reattach(c);
      contacts_.SetHolding(false);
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
  bodies_.RebuildShape(c);
}

void TransformSync::SyncTransforms() {
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i]->body_) SyncBodyTransform(*bodies[i]);
  }
  const std::vector<Collider*>& colliders = bodies_.Colliders();
  for (size_t i = 0; i < colliders.size(); ++i) SyncColliderTransform(*colliders[i], false);
}

void TransformSync::SyncAll() {
  const std::vector<Collider*>& colliders = bodies_.Colliders();
  if (CollisionMatrix::Version() != matrixVersion_) {
    matrixVersion_ = CollisionMatrix::Version();
    for (Collider* c : colliders) bodies_.Refilter(*c);
  }
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    if (!rb.body_) continue;
    bodies_.ApplySettings(rb);  // also takes a body being destroyed out of the world
    SyncBodyTransform(rb);
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& c = *colliders[i];
    if (c.IsDestroyRequested()) {
      bodies_.DestroyFixture(c);
      continue;
    }
    SyncColliderTransform(c, true);
  }
}

// --- towards the entities ----------------------------------------------------------------------------

void TransformSync::WritePose(Rigidbody& rb, Vec2 position, float degrees) {
  Entity& e = rb.GetEntity();
  e.SetPosition(position);
  if (!rb.freezeRotation || std::fabs(e.Rotation() - degrees) > 1e-4f) e.SetRotation(degrees);
  rb.stamp_ = TransformStamp(e);
}

void TransformSync::BeforeStep(float dt) {
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    if (!rb.body_ || !rb.body_->IsEnabled()) continue;
    if (rb.run_.moving && dt > 0.0f) rb.body_->SetLinearVelocity(ToB2((rb.run_.moveTarget - rb.Position()) / dt));
    if (rb.interpolate) {
      rb.previousPosition_ = rb.Position();
      rb.previousAngle_ = rb.Rotation();
      rb.hasPrevious_ = true;
    }
  }
}

void TransformSync::AfterStep() {
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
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
}

void TransformSync::ShowTruePoses() {
  // The entities of interpolated bodies showed an in-between pose for drawing; game code works with the
  // true one (unless it moved the entity meanwhile, which then wins).
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    if (!rb.showingInterpolated_) continue;
    rb.showingInterpolated_ = false;
    if (rb.body_ && TransformStamp(rb.GetEntity()) == rb.stamp_) WritePose(rb, rb.Position(), rb.Rotation());
  }
}

void TransformSync::ShowInterpolatedPoses(float alpha) {
  const std::vector<Rigidbody*>& bodies = bodies_.Bodies();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    if (!rb.interpolate || !rb.hasPrevious_ || !rb.body_ || !rb.body_->IsEnabled()) continue;
    if (TransformStamp(rb.GetEntity()) != rb.stamp_) continue;  // game code moved it: show that
    const Vec2 p = math::Lerp(rb.previousPosition_, rb.Position(), alpha);
    const float a = math::Lerp(rb.previousAngle_, rb.Rotation(), alpha);
    WritePose(rb, p, a);
    rb.showingInterpolated_ = true;
  }
}

}  // namespace grondel
