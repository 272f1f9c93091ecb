#pragma once

#include "hero/GrondelController.h"

namespace grondel {

/// The run is lost; the hero walks up to the enemy that brought him down (or threw the projectile) and
/// strikes it a last time. He waits to land first; once he walks, his body is kinematic for good. When
/// he is close enough (or no longer on the ground) he stops and plays his after-game-over animation,
/// whose end strikes (OnIdle2AnimationFinished). If the enemy is gone he stops where he is, plays the
/// same animation and strikes nothing.
class GoingForFinalHitState : public GrondelController::IState {
 public:
  GoingForFinalHitState(GrondelController& owner, float velocity, float distance)
      : IState(owner), goingForFinalHitVelocity(velocity), goingForFinalHitDistance(distance) {}
  GrondelController::State GetId() const override { return GrondelController::State::GoingForFinalHit; }
  void Enter() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnBodyTrigger(Collider& collider) override;
  void OnRollAnimationFinished() override;
  void OnRestartGame() override;

  /// The walk: its velocity from now on, the walk animation, and the kinematic body.
  void PlayWalkForFinalHitAnimation();

  bool IsSkipGoingForFinalHitUpdate() const { return skipGoingForFinalHitUpdate; }

 private:
  /// The approach is over: stopped, with the after-game-over animation playing.
  void StopApproach();

  /// Walking speed towards the enemy, and the gap at which he stops; copied from the controller when
  /// the state is made.
  float goingForFinalHitVelocity;
  float goingForFinalHitDistance;
  /// The approach is over (or a restart came).
  bool skipGoingForFinalHitUpdate = false;
  /// He was falling or rising at the previous frame step.
  bool wasMovingVertically = false;
  /// Horizontal velocity of every physics step while he is grounded.
  float finalWalkVelocity = 0.0f;
};

}  // namespace grondel
