/*
 * Advances one way from Idle to Attacking to GameOver in FrameStep, at most one state per frame,
 * and moves with the ground in PhysicsStep; OnReuse rewinds it to Idle.
 */
#include "adversaries/AttackingEnemyController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void AttackingEnemyController::Describe(TypeBuilder<AttackingEnemyController>& t) {
  t.Base<EnemyController>();
  t.Field("distanceToAttack", &AttackingEnemyController::distanceToAttack);
}
GRONDEL_REGISTER_COMPONENT(AttackingEnemyController);

void AttackingEnemyController::OnCreate() {
  EnemyController::OnCreate();
  // Squared once so that FrameStep needs no square root: 20 becomes 400. Later changes to
  // distanceToAttack have no effect until this runs again.
  squaredDistanceToAttack = distanceToAttack * distanceToAttack;
}

void AttackingEnemyController::FrameStep() {
  if (state == State::Idle && IsHeroWithin(squaredDistanceToAttack)) {
    SetTrigger("Attack");
    state = State::Attacking;
    return;
  }
  if (state == State::Attacking && IsGameOver()) {
    SetTrigger("Idle");
    state = State::GameOver;
  }
}

void AttackingEnemyController::PhysicsStep() { MoveWithGround(); }

void AttackingEnemyController::OnReuse() {
  EnemyController::OnReuse();
  state = State::Idle;
}

}  // namespace grondel
