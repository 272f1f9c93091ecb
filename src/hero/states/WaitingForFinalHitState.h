#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is lost to an enemy that survived the blow; the hero waits, then strikes it a last time.
class WaitingForFinalHitState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::WaitingForFinalHit; }
  void FrameStep() override;
  void PhysicsStep() override;
  void OnRollAnimationFinished() override;
};

}  // namespace grondel
