#include "adversaries/BonusController.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneManager.h"
#include "world/WorldSpeed.h"

namespace grondel {
void BonusController::Describe(TypeBuilder<BonusController>& t) {
  t.RunState(&BonusController::run_);
  t.Field("type", &BonusController::type)
      .Field("value", &BonusController::value)
      .Field("disappearVelocity", &BonusController::disappearVelocity)
      .Field("disappearTimeout", &BonusController::disappearTimeout)
      .Field("bounceHeight", &BonusController::bounceHeight)
      .Field("bounceFrequency", &BonusController::bounceFrequency)
      .Field("collectFxPrefab", &BonusController::collectFxPrefab, OPTIONAL_REF);
  t.Operation("OnDisappearTimer", &BonusController::OnDisappearTimer);
}
GRONDEL_REGISTER_COMPONENT(BonusController);

void BonusController::OnCreate() { rb = GetComponent<Rigidbody>(); }

void BonusController::ListPooledTemplates(std::vector<PooledTemplate>& out) const {
  // A trail of coins collected in a row shows several sparkles at once.
  if (collectFxPrefab) out.push_back({collectFxPrefab, 4});
}

void BonusController::OnSetup() { run_.baseY = rb ? rb->Position().y : GetEntity().Position().y; }

void BonusController::PhysicsStep() {
  if (!rb) return;
  const float dt = Time::FixedDeltaTime();
  Vec2 v{-WorldSpeed::Get(), 0.0f};
  const Vec2 current = rb->Position();
  if (run_.state == State::Floating) {
    run_.bounceProgress += bounceFrequency * dt;
    run_.bounceProgress -= std::floor(run_.bounceProgress);
    const float y = bounceHeight * (std::cos(2.0f * math::PI * run_.bounceProgress) * 0.5f + 0.5f) + run_.baseY;
    rb->MovePosition({current.x + v.x * dt, y});
  } else {
    v += disappearVelocity;
    rb->MovePosition(current + v * dt);
  }
}

bool BonusController::Collect() {
  if (!IsCollectable()) return false;
  run_.state = State::Disappearing;
  DisableCollidersInHierarchy(GetEntity());
  if (collectFxPrefab) TakeClone(*collectFxPrefab, GetEntity().Position(), nullptr);
  Invoke("OnDisappearTimer", disappearTimeout);
  return true;
}

void BonusController::OnDisappearTimer() { ReleaseClone(GetEntity()); }

}  // namespace grondel
