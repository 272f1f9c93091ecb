#include "adversaries/Cleaner.h"

#include "adversaries/DebrisController.h"
#include "adversaries/Destructor.h"
#include "adversaries/EnemyController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ClonePool.h"

namespace grondel {

void Cleaner::Describe(TypeBuilder<Cleaner>& /*t*/) {}
GRONDEL_REGISTER_COMPONENT(Cleaner);

void Cleaner::OnCreate() {
  const auto* box = GetComponent<BoxCollider>();
  const float width = box ? box->size.x * GetEntity().LossyScale().x : 0.0f;
  leftBoundary = GetEntity().Position().x - width * 0.5f;
}

void Cleaner::OnTriggerExit(Collider& other) {
  Entity& e = other.GetEntity();
  if (e.CompareTag(Destructor::DEBRIS_TAG)) {
    // Also when the piece has just landed and left the simulation: that is how it learns the boundary.
    if (auto* debris = e.GetComponent<DebrisController>()) debris->RecycleDebris(leftBoundary);
    return;
  }
  const bool departed = other.IsActiveAndEnabled() && other.IsInWorld();
  if (!departed || e.CompareTag(GRONDEL_TAG) || e.IsDestroyRequested()) return;
  // Only the enemy's own body: a weapon trigger or a projectile tagged "Enemy" has no controller of its own.
  if (e.CompareTag(ENEMY_TAG)) {
    if (auto* enemy = e.GetComponent<EnemyController>()) enemy->OnCleanup();
  }
  ReleaseClone(e);
}

}  // namespace grondel
