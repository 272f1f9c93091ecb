#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is over (defeat, victory, or after the final hit): the hero keeps to the ground and counts down his cooldowns.
class GameOverState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::GameOver; }
  void FrameStep() override;
  void PhysicsStep() override;
  void OnRollAnimationFinished() override;
};

}  // namespace grondel
