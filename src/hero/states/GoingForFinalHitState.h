#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is lost; the hero walks up to the enemy that brought him down (or threw the projectile) and
/// strikes it a last time.
class GoingForFinalHitState : public GrondelController::IState {
 public:
  GoingForFinalHitState(GrondelController& owner, float velocity, float distance)
      : IState(owner), goingForFinalHitVelocity(velocity), goingForFinalHitDistance(distance) {}
  GrondelController::State GetId() const override { return GrondelController::State::GoingForFinalHit; }
  void FrameStep() override;
  void PhysicsStep() override;
  void OnRollAnimationFinished() override;

 private:
  /// Walking speed towards the enemy, and the gap at which he stops; copied from the controller when
  /// the state is made.
  float goingForFinalHitVelocity;
  float goingForFinalHitDistance;
  bool skipGoingForFinalHitUpdate = false;
  float finalWalkVelocity = 0.0f;
};

}  // namespace grondel
