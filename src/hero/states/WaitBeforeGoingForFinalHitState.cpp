/*
 * Holds the hero in the common game-over state while the physics step brakes him, then hands over
 * to goingForFinalHitState in the first frame in which he stands still, unless a restart request
 * has come first.
 */
#include "hero/states/WaitBeforeGoingForFinalHitState.h"

#include "hero/GrondelLinks.h"
#include "hero/states/GoingForFinalHitState.h"

namespace grondel {

void WaitBeforeGoingForFinalHitState::Enter() { controller.CommonGameOver(false); }

void WaitBeforeGoingForFinalHitState::FrameStep() {
  // The flag is needed because a restart can come while he is still sliding; without it the state
  // change would follow as soon as he stopped.
  if (skipCheck || controller.IsMoving()) return;
  controller.ChangeState(*controller.goingForFinalHitState);
}

void WaitBeforeGoingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  controller.SlowDownOnTheGround();
}

void WaitBeforeGoingForFinalHitState::OnBodyTrigger(Collider& collider) {
  controller.DestoyProjectileOnBodyTrigger(collider);
}

void WaitBeforeGoingForFinalHitState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

void WaitBeforeGoingForFinalHitState::OnRestartGame() {
  GrondelController& c = controller;
  skipCheck = true;
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
