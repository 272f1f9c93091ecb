#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is lost to an enemy that survived the blow: the hero turns to face it, gives up, and once his
/// after-game-over animation has played strikes it a last time (OnIdle2AnimationFinished).
class WaitingForFinalHitState : public GrondelController::IState {
 public:
  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::WaitingForFinalHit; }
  void Enter() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnBodyTrigger(Collider& collider) override;
  void OnRollAnimationFinished() override;
  void OnRestartGame() override;

  /// He turns about when the enemy lies behind him (to his left).
  void FinalHitFlip();
};

}  // namespace grondel
