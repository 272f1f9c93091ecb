#include "adversaries/ShielderEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void ShielderEnemyController::Describe(TypeBuilder<ShielderEnemyController>& t) {
  t.Base<EnemyController>();
  t.RunState(&ShielderEnemyController::run_);
  t.Field("shieldDownDelay", &ShielderEnemyController::shieldDownDelay);
  t.Operation("ShieldDown", &ShielderEnemyController::ShieldDown);
}
GRONDEL_REGISTER_COMPONENT(ShielderEnemyController);

void ShielderEnemyController::OnSurvivedCollision() { Invoke("ShieldDown", shieldDownDelay); }

void ShielderEnemyController::ShieldDown() {
  run_.canBeAttackedFromGround = true;
  SetTrigger("ShieldDown");
}

}  // namespace grondel
