/*
 * Keeps the ground attack answer false until a survived collision, then opens it after a delay
 * through ShieldDown.
 */
#include "adversaries/ShielderEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void ShielderEnemyController::Describe(TypeBuilder<ShielderEnemyController>& t) {
  t.Base<EnemyController>();
  t.Field("shieldDownDelay", &ShielderEnemyController::shieldDownDelay);
  t.Operation("ShieldDown", &ShielderEnemyController::ShieldDown);
}
GRONDEL_REGISTER_COMPONENT(ShielderEnemyController);

void ShielderEnemyController::OnSurvivedCollision() { Invoke("ShieldDown", shieldDownDelay); }

void ShielderEnemyController::ShieldDown() {
  // From here on the hero's question about ground attacks is answered with yes.
  canBeAttackedFromGround = true;
  SetTrigger("ShieldDown");
}

void ShielderEnemyController::OnReuse() {
  EnemyController::OnReuse();
  // The shield is up again for the next life.
  canBeAttackedFromGround = false;
}

}  // namespace grondel
