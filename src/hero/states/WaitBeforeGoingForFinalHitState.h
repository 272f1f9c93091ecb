#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// An enemy's weapon struck the deadly blow: the hero is thrown back and waits to come to rest before he
/// goes for the final hit. No cooldowns run here.
class WaitBeforeGoingForFinalHitState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::WaitBeforeGoingForFinalHit; }
  void PhysicsStep() override;
  void OnRollAnimationFinished() override;
};

}  // namespace grondel
