#include "hero/states/WaitingForFinalHitState.h"

namespace grondel {

void WaitingForFinalHitState::FrameStep() { controller.CommonUpdate(); }

void WaitingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
}

void WaitingForFinalHitState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

}  // namespace grondel
