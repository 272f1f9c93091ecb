#include "hero/states/GameOverState.h"

#include "hero/GrondelLinks.h"

namespace grondel {

void GameOverState::Enter() { controller.CommonGameOver(true); }

void GameOverState::FrameStep() { controller.CommonUpdate(); }

void GameOverState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  controller.GetMovement().SlowDownOnTheGround();
}

void GameOverState::OnBodyTrigger(Collider& collider) { controller.DestoyProjectileOnBodyTrigger(collider); }

void GameOverState::OnRollAnimationFinished() { controller.GetAttacks().CommonRollAnimationFinished(); }

void GameOverState::OnRestartGame() {
  GrondelController& c = controller;
  // Cancelled first, so that the delayed after-game-over animation cannot cut into the end
  // animation started next.
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
