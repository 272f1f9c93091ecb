/*
 * Carries the rock through three states in one direction: Flying, Falling and Laying. In flight
 * the frame step writes the position directly from the points stored by SetTarget. The first
 * contact with the hero hands the motion over to the physics body, and the next collision makes
 * the rock kinematic, after which the physics step moves it with the world.
 */
#include "adversaries/NemesisRock.h"

#include <cmath>

#include "adversaries/EnemyController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void NemesisRock::Describe(TypeBuilder<NemesisRock>& t) {
  t.Field("duration", &NemesisRock::duration)
      .Field("height", &NemesisRock::height)
      .Field("bounceForce", &NemesisRock::bounceForce)
      .Field("hitSfx", &NemesisRock::hitSfx);
}
GRONDEL_REGISTER_COMPONENT(NemesisRock);

void NemesisRock::OnCreate() { rb = GetComponent<Rigidbody>(); }

void NemesisRock::SetTarget(Entity& target) {
  const Vec3 own = GetEntity().Position();
  Vec2 aim = target.Position().XY();
  // Into the middle of the target's collider rather than edge to edge with it: a rock that stops just
  // short of the seated hero would never touch him, and the run would never start.
  if (const Collider* collider = target.GetComponent<Collider>()) aim = collider->GetBounds().Center();
  // The rock keeps its own z, so the flight stays in its plane. The point is fixed here and does
  // not follow a target that moves later.
  targetPosition = {aim.x, aim.y, own.z};
  sourcePosition = own;
  // Progress per second: a duration of 0.5 gives 2. A duration of zero or less gives a huge rate
  // instead of a division by zero, so a 0.016 second frame already clamps to the end.
  speed = heightProgressSpeed = duration > 0.0f ? 1.0f / duration : 1e6f;
  progress = heightProgress = 0.0f;
  hasTarget_ = true;
}

void NemesisRock::FrameStep() {
  if (state != State::Flying || !hasTarget_) return;
  const float t = Time::DeltaTime();
  progress += t * speed;
  heightProgress += t * heightProgressSpeed;
  const float p = math::Clamp01(progress);
  // With a height of 10 the arc adds about 7.07 at a quarter of the way, 10 at the middle and
  // nothing at the end, where the clamp then holds the rock on its target.
  const float arc = std::sin(math::Clamp01(heightProgress) * math::PI) * height;
  const Vec3 line = sourcePosition + (targetPosition - sourcePosition) * p;
  GetEntity().SetPosition(Vec3{line.x, line.y + arc, line.z});
}

void NemesisRock::OnTriggerEnter(Collider& other) {
  if (state != State::Flying || !other.GetEntity().CompareTag("Player")) return;
  const int debris = Layers::IndexOf("Debris");
  if (debris >= 0) GetEntity().SetLayer(debris);
  state = State::Falling;
  if (Collider* own = GetComponent<Collider>()) own->SetTrigger(false);
  if (rb) {
    // The body must be dynamic before the push, since a kinematic one does not respond to forces.
    rb->SetBodyType(Rigidbody::BodyType::Dynamic);
    rb->SetVelocity({0.0f, 0.0f});
    rb->AddForce(bounceForce);
  }
  if (ParticleSystem* trail = GetComponent<ParticleSystem>()) trail->emission.enabled = false;
  EnemyController::PlayMiscSfx(hitSfx);
}

void NemesisRock::OnCollisionEnter(const Collision& /*collision*/) {
  // Collisions count only after the bounce, and whatever the rock then touches first ends its
  // fall.
  if (state != State::Falling) return;
  state = State::Laying;
  if (rb) {
    rb->SetBodyType(Rigidbody::BodyType::Kinematic);
    rb->SetVelocity({0.0f, 0.0f});
  }
}

void NemesisRock::PhysicsStep() {
  if (state != State::Laying || !rb) return;
  rb->SetVelocity({-EnemyController::GetWorldSpeed(), rb->Velocity().y});
}

}  // namespace grondel
