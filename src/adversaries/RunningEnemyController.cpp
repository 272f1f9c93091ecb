/*
 * Lets an idle enemy bolt when the hero comes near and pins it to the ground's motion once it
 * touches a trap. The frame step starts the run, the trigger handler ends it, and the physics step
 * derives the velocity from the state.
 */
#include "adversaries/RunningEnemyController.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace grondel {

void RunningEnemyController::Describe(TypeBuilder<RunningEnemyController>& t) {
  t.Base<EnemyController>();
  t.Field("idleAnimationName", &RunningEnemyController::idleAnimationName)
      .Field("runningSpeed", &RunningEnemyController::runningSpeed)
      .Field("distanceToRun", &RunningEnemyController::distanceToRun)
      .Field("screamAudioSource", &RunningEnemyController::screamAudioSource);
}
GRONDEL_REGISTER_COMPONENT(RunningEnemyController);

void RunningEnemyController::OnCreate() {
  EnemyController::OnCreate();
  squaredDistanceToRun = distanceToRun * distanceToRun;
}

void RunningEnemyController::FrameStep() {
  if (state == State::Idle && IsHeroWithin(squaredDistanceToRun)) Run();
}

void RunningEnemyController::Run() {
  if (AudioSource* scream = screamAudioSource.Get()) scream->Play();
  Flip();
  SetTrigger("Run");
  state = State::Running;
}

void RunningEnemyController::PhysicsStep() {
  // Running at 30 under a world speed of 40 still gives -10: it drifts left, but slower than the
  // ground.
  SetHorizontalVelocity(state == State::Running ? runningSpeed - GetWorldSpeed() : -GetWorldSpeed());
}

void RunningEnemyController::OnTriggerEnter(Collider& other) {
  if (!other.GetEntity().CompareTag("Trap")) return;
  // Trapped rather than Idle, because the frame step starts a run from Idle and would send it off
  // again.
  state = State::Trapped;
  MoveWithGround();
  if (animator && !idleAnimationName.empty()) animator->Play(idleAnimationName);
}

void RunningEnemyController::OnReuse() {
  EnemyController::OnReuse();
  state = State::Idle;
}

}  // namespace grondel
