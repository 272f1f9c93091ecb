#include "adversaries/SpearmanEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void SpearmanEnemyController::Describe(TypeBuilder<SpearmanEnemyController>& t) {
  t.Base<EnemyController>();
  t.RunState(&SpearmanEnemyController::run_);
  t.Field("spearCollider", &SpearmanEnemyController::spearCollider);
}
GRONDEL_REGISTER_COMPONENT(SpearmanEnemyController);

void SpearmanEnemyController::OnWeaponTrigger() {
  run_.canMove = false;
  if (rb) rb->SetVelocity({0.0f, 0.0f});
}

void SpearmanEnemyController::PhysicsStep() {
  if (run_.canMove) MoveWithGround();
}

}  // namespace grondel
