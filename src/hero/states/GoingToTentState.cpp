#include "hero/states/GoingToTentState.h"

#include "hero/GrondelLinks.h"

namespace grondel {

void GoingToTentState::Enter() {
  controller.anim.Walk();
  GrondelLinks::PlayLoop1Sfx(controller.footstepsSfx, 1.0f);
}

void GoingToTentState::FrameStep() { controller.CommonUpdate(); }

void GoingToTentState::PhysicsStep() { controller.GetMovement().SetHorizontalVelocity(controller.anim.tentWalkVelocity); }

void GoingToTentState::OnLeavingMainScene() { GrondelLinks::StopLoop1Sfx(); }

}  // namespace grondel
