// The end of a run on GrondelController: the end-of-run work done once, the delayed after-game-over
// animation, and the final hit.

#include "hero/GrondelController.h"

#include "hero/GrondelLinks.h"

namespace grondel {

void GrondelController::CommonGameOver(bool withAfterGameOverAnimation) {
  if (commonGameOverCalled) return;
  StopAttackMode();
  GrondelLinks::OnGameOver(finalEnemyKilled);
  anim.SetIdle(true);
  if (!IsJumping()) anim.GameOver();
  if (withAfterGameOverAnimation) Invoke("AfterGameOver", anim.afterGameOverAnimationDelay);
  commonGameOverCalled = true;
}

void GrondelController::AfterGameOver() {}
void GrondelController::CancelAfterGameOverAnimation() { CancelInvoke("AfterGameOver"); }
void GrondelController::PerformFinalHit() {}
void GrondelController::FinalGroundAttack(float) {}
void GrondelController::FinalDoubleJumpAttack(float) {}
bool GrondelController::CheckFinalHit(bool, float) { return false; }
void GrondelController::DestoyProjectileOnBodyTrigger(Collider&) {}

}  // namespace grondel
