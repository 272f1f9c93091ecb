#include "hero/states/GameOverState.h"

namespace grondel {

void GameOverState::FrameStep() { controller.CommonUpdate(); }

void GameOverState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
}

void GameOverState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

}  // namespace grondel
