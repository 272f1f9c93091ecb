#include "hero/states/GoingForFinalHitState.h"

namespace grondel {

void GoingForFinalHitState::FrameStep() { controller.CommonUpdate(); }

void GoingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  if (controller.IsGrounded() && !skipGoingForFinalHitUpdate) controller.SetHorizontalVelocity(finalWalkVelocity);
}

void GoingForFinalHitState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

}  // namespace grondel
