#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// From the main menu to a menu scene: the hero walks off to the right with footsteps while the fade
/// runs.
class GoingToTentState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::GoingToTent; }
  void Enter() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnLeavingMainScene() override;
};

}  // namespace grondel
