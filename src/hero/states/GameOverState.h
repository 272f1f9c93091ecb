#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is over (defeat, victory, or after the final hit): the hero keeps to the ground and counts
/// down his cooldowns; after the delay he plays his end animation (victory) or his after-game-over one.
class GameOverState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::GameOver; }
  void Enter() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnBodyTrigger(Collider& collider) override;
  void OnRollAnimationFinished() override;
  void OnRestartGame() override;
};

}  // namespace grondel
