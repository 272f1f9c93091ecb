#include "hero/states/WaitBeforeGoingForFinalHitState.h"

namespace grondel {

void WaitBeforeGoingForFinalHitState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
}

void WaitBeforeGoingForFinalHitState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

}  // namespace grondel
