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
  t.RunState(&RunningEnemyController::run_);
  t.Field("idleAnimationName", &RunningEnemyController::idleAnimationName)
      .Field("runningSpeed", &RunningEnemyController::runningSpeed)
      .Field("distanceToRun", &RunningEnemyController::distanceToRun)
      .Field("screamAudioSource", &RunningEnemyController::screamAudioSource);
}
GRONDEL_REGISTER_COMPONENT(RunningEnemyController);

void RunningEnemyController::OnCreate() {
  EnemyController::OnCreate();
  run_.squaredDistanceToRun = distanceToRun * distanceToRun;
}

void RunningEnemyController::FrameStep() {
  if (run_.state == State::Idle && IsGrondelWithin(run_.squaredDistanceToRun)) Run();
}

void RunningEnemyController::Run() {
  if (AudioSource* scream = screamAudioSource.Get()) scream->Play();
  Flip();
  SetTrigger("Run");
  run_.state = State::Running;
}

void RunningEnemyController::PhysicsStep() {
  SetHorizontalVelocity(run_.state == State::Running ? runningSpeed - WorldSpeed::Get() : -WorldSpeed::Get());
}

void RunningEnemyController::OnTriggerEnter(Collider& other) {
  if (!other.GetEntity().CompareTag("Trap")) return;
  run_.state = State::Trapped;
  MoveWithGround();
  if (animator && !idleAnimationName.empty()) animator->Play(idleAnimationName);
}

}  // namespace grondel
