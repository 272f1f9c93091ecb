#include "adversaries/AttackingEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void AttackingEnemyController::Describe(TypeBuilder<AttackingEnemyController>& t) {
  t.Base<EnemyController>();
  t.RunState(&AttackingEnemyController::run_);
  t.Field("distanceToAttack", &AttackingEnemyController::distanceToAttack);
}
GRONDEL_REGISTER_COMPONENT(AttackingEnemyController);

void AttackingEnemyController::OnCreate() {
  EnemyController::OnCreate();
  run_.squaredDistanceToAttack = distanceToAttack * distanceToAttack;
}

void AttackingEnemyController::FrameStep() {
  if (run_.state == State::Idle && IsGrondelWithin(run_.squaredDistanceToAttack)) {
    SetTrigger("Attack");
    run_.state = State::Attacking;
    return;
  }
  if (run_.state == State::Attacking && IsGameOver()) {
    SetTrigger("Idle");
    run_.state = State::GameOver;
  }
}

void AttackingEnemyController::PhysicsStep() { MoveWithGround(); }

}  // namespace grondel
