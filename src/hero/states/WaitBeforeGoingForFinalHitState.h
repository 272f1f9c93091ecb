#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// An enemy's weapon struck the deadly blow: the hero is thrown back and waits to come to rest before he
/// goes for the final hit. No cooldowns run here.
class WaitBeforeGoingForFinalHitState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::WaitBeforeGoingForFinalHit; }
  void Enter() override;
  /// As soon as he no longer moves, he goes for the final hit (unless a restart came).
  void FrameStep() override;
  void PhysicsStep() override;
  void OnBodyTrigger(Collider& collider) override;
  void OnRollAnimationFinished() override;
  void OnRestartGame() override;


 private:
  /// A restart came: he no longer goes for the enemy.
  bool skipCheck = false;
};

}  // namespace grondel
