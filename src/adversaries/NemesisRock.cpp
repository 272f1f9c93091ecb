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
  t.RunState(&NemesisRock::run_);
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
  run_.targetPosition = {aim.x, aim.y, own.z};
  run_.sourcePosition = own;
  run_.speed = run_.heightProgressSpeed = duration > 0.0f ? 1.0f / duration : 1e6f;
  run_.progress = run_.heightProgress = 0.0f;
  run_.hasTarget = true;
}

void NemesisRock::FrameStep() {
  if (run_.state != State::Flying || !run_.hasTarget) return;
  const float t = Time::DeltaTime();
  run_.progress += t * run_.speed;
  run_.heightProgress += t * run_.heightProgressSpeed;
  const float p = math::Clamp01(run_.progress);
  const float arc = std::sin(math::Clamp01(run_.heightProgress) * math::PI) * height;
  const Vec3 line = run_.sourcePosition + (run_.targetPosition - run_.sourcePosition) * p;
  GetEntity().SetPosition(Vec3{line.x, line.y + arc, line.z});
}

void NemesisRock::OnTriggerEnter(Collider& other) {
  if (run_.state != State::Flying || !other.GetEntity().CompareTag("Player")) return;
  const int debris = Layers::IndexOf("Debris");
  if (debris >= 0) GetEntity().SetLayer(debris);
  run_.state = State::Falling;
  if (Collider* own = GetComponent<Collider>()) own->SetTrigger(false);
  if (rb) {
    rb->SetBodyType(Rigidbody::BodyType::Dynamic);
    rb->SetVelocity({0.0f, 0.0f});
    rb->AddForce(bounceForce);
  }
  if (ParticleSystem* trail = GetComponent<ParticleSystem>()) trail->emission.enabled = false;
  EnemyController::PlayMiscSfx(hitSfx);
}

void NemesisRock::OnCollisionEnter(const Collision& /*collision*/) {
  if (run_.state != State::Falling) return;
  run_.state = State::Laying;
  if (rb) {
    rb->SetBodyType(Rigidbody::BodyType::Kinematic);
    rb->SetVelocity({0.0f, 0.0f});
  }
}

void NemesisRock::PhysicsStep() {
  if (run_.state != State::Laying || !rb) return;
  rb->SetVelocity({-WorldSpeed::Get(), rb->Velocity().y});
}

}  // namespace grondel
