#include "hero/states/WaitingForFinalHitState.h"

#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"

namespace grondel {

void WaitingForFinalHitState::Enter() {
  GrondelController& c = controller;
  FinalHitFlip();
  c.CommonGameOver(true);
  c.anim.SetGround(true);
  c.dialog.FinalHit();
}

void WaitingForFinalHitState::FinalHitFlip() {
  const Entity* enemy = controller.GetFinalHitEnemy();
  if (enemy && controller.GetEntity().Position().x > enemy->Position().x) controller.GetMovement().Flip();
}

void WaitingForFinalHitState::FrameStep() { controller.CommonUpdate(); }

void WaitingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  controller.GetMovement().SlowDownOnTheGround();
}

void WaitingForFinalHitState::OnBodyTrigger(Collider& collider) { controller.DestoyProjectileOnBodyTrigger(collider); }

void WaitingForFinalHitState::OnRollAnimationFinished() { controller.GetAttacks().CommonRollAnimationFinished(); }

void WaitingForFinalHitState::OnRestartGame() {
  GrondelController& c = controller;
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
