#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/PhysicsWorld.h"

namespace grondel {
namespace {

constexpr float S = PhysicsWorld::METRES_PER_UNIT;

}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("bodyType", &Rigidbody::bodyType)
      .Field("mass", &Rigidbody::mass)
      .Field("gravityScale", &Rigidbody::gravityScale)
      .Field("linearDamping", &Rigidbody::linearDamping)
      .Field("angularDamping", &Rigidbody::angularDamping)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("simulated", &Rigidbody::simulated)
      .Field("interpolate", &Rigidbody::interpolate)
      .Field("continuous", &Rigidbody::continuous);
  t.RunState(&Rigidbody::run_);
}
GRONDEL_REGISTER_COMPONENT(Rigidbody);

Rigidbody::~Rigidbody() = default;

Vec2 Rigidbody::Velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x / S, v.y / S};
}

void Rigidbody::SetVelocity(Vec2 velocity) {
  if (!body_) return;
  if (run_.moving) run_.velocityBeforeMove = velocity;
  body_->SetLinearVelocity({velocity.x * S, velocity.y * S});
  if (velocity.x != 0.0f || velocity.y != 0.0f) body_->SetAwake(true);
}

float Rigidbody::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * math::RAD2DEG : 0.0f; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) return;
  if (freezeRotation) degreesPerSecond = 0.0f;  // Box2D would still turn a body of fixed rotation
  body_->SetAngularVelocity(degreesPerSecond * math::DEG2RAD);
  if (degreesPerSecond != 0.0f) body_->SetAwake(true);
}

void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
  if (!body_ || !body_->IsEnabled()) return;
  if (world_ && worldIndex_ >= 0) {  // a force acts on the body type and mass of now
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
  // The calls above may have disabled the body since the first check.
  if (!body_->IsEnabled()) return;
  // Forces scale like lengths and mass does not: an impulse of 2 on a mass of 1 adds 2 world units
  // per second.
  const b2Vec2 f{force.x * S, force.y * S};
  if (mode == ForceMode::Force) {
    body_->ApplyForceToCenter(f, true);
  } else {
    body_->ApplyLinearImpulseToCenter(f, true);
  }
}

void Rigidbody::MovePosition(Vec2 position) {
  if (!body_) return;
  if (!run_.moving) run_.velocityBeforeMove = Velocity();
  run_.moving = true;
  run_.moveTarget = position;
  body_->SetAwake(true);
}

Vec2 Rigidbody::Position() const {
  if (!body_) return GetEntity().Position().XY();
  const b2Vec2 p = body_->GetPosition();
  return {p.x / S, p.y / S};
}

float Rigidbody::Rotation() const { return body_ ? body_->GetAngle() * math::RAD2DEG : GetEntity().Rotation(); }

void Rigidbody::SetBodyType(BodyType type) {
  bodyType = type;
  // With no world or a negative index only the field changes, and nothing is applied here.
  if (world_ && worldIndex_ >= 0) {
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
}

void Rigidbody::SetSimulated(bool value) {
  simulated = value;
  if (world_ && worldIndex_ >= 0) {
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
}

void Rigidbody::SetMass(float value) {
  mass = value;
  if (world_ && worldIndex_ >= 0) {
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
}

void Rigidbody::SetGravityScale(float value) {
  gravityScale = value;
  if (world_ && worldIndex_ >= 0) {
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
}

void Rigidbody::SetFreezeRotation(bool value) {
  freezeRotation = value;
  if (world_ && worldIndex_ >= 0) {
    world_->ApplyBodySettings(*this);
    world_->Deliver();
  }
}

bool Rigidbody::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody::OnCreate() {
  colliders_.reserve(4);  // made now, not at the first activation in the middle of play
}

void Rigidbody::OnReuse() {
  SetVelocity({0.0f, 0.0f});
  SetAngularVelocity(0.0f);
}

void Rigidbody::OnActivate() {
  world_ = &GetEntity().GetEngine().System<PhysicsWorld>();
  world_->AddBody(*this);
}

void Rigidbody::OnDeactivate() {
  // world_ is not cleared here, since OnDestroy goes through it to release the body.
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  // world_ is still null if the component was never activated.
  if (world_) world_->ReleaseBody(*this);
}

}  // namespace grondel
