#include "hero/states/WaitBeforeGoingForFinalHitState.h"

#include "hero/GrondelLinks.h"

namespace grondel {

void WaitBeforeGoingForFinalHitState::Enter() { controller.CommonGameOver(false); }

void WaitBeforeGoingForFinalHitState::FrameStep() {
  if (skipCheck || controller.GetMovement().IsMoving()) return;
  controller.GoForFinalHit(controller.GetFinalHitEnemy());
}

void WaitBeforeGoingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  controller.GetMovement().SlowDownOnTheGround();
}

void WaitBeforeGoingForFinalHitState::OnBodyTrigger(Collider& collider) {
  controller.DestoyProjectileOnBodyTrigger(collider);
}

void WaitBeforeGoingForFinalHitState::OnRollAnimationFinished() { controller.GetAttacks().CommonRollAnimationFinished(); }

void WaitBeforeGoingForFinalHitState::OnRestartGame() {
  GrondelController& c = controller;
  skipCheck = true;
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
