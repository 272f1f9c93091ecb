/*
 * Moves the enemy with the ground until its weapon trigger reports, then halts it until reuse.
 */
#include "adversaries/SpearmanEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void SpearmanEnemyController::Describe(TypeBuilder<SpearmanEnemyController>& t) {
  t.Base<EnemyController>();
  t.Field("spearCollider", &SpearmanEnemyController::spearCollider);
}
GRONDEL_REGISTER_COMPONENT(SpearmanEnemyController);

void SpearmanEnemyController::OnWeaponTrigger() {
  canMove = false;
  // Clearing canMove only ends the later MoveWithGround calls; speed already on the body has to be
  // taken away here.
  if (rb) rb->SetVelocity({0.0f, 0.0f});
}

void SpearmanEnemyController::PhysicsStep() {
  if (canMove) MoveWithGround();
}

void SpearmanEnemyController::OnReuse() {
  EnemyController::OnReuse();
  canMove = true;
}

}  // namespace grondel
