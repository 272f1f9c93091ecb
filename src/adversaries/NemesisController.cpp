#include "adversaries/NemesisController.h"

#include "adversaries/NemesisRock.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

void NemesisController::Describe(TypeBuilder<NemesisController>& t) {
  t.Base<EnemyController>();
  t.RunState(&NemesisController::run_);
  t.Field("runningSpeed", &NemesisController::runningSpeed)
      .Field("waitBeforRun", &NemesisController::waitBeforRun)
      .Field("projectileSpawn", &NemesisController::projectileSpawn)
      .Field("projectilePrefab", &NemesisController::projectilePrefab, Carrying("NemesisRock"))
      .Field("runWhenClose", &NemesisController::runWhenClose)
      .Field("distanceToRun", &NemesisController::distanceToRun)
      .Field("finalEnemy", &NemesisController::finalEnemy)
      .Field("throwSfx", &NemesisController::throwSfx);
  t.Operation("OnThrowAnimationFinished", &NemesisController::OnThrowAnimationFinished);
  t.Operation("Run", &NemesisController::Run);
}
GRONDEL_REGISTER_COMPONENT(NemesisController);

void NemesisController::OnSetup() { run_.squaredDistanceToRun = distanceToRun * distanceToRun; }

void NemesisController::FrameStep() {
  if (run_.state == State::Idle && ShouldRun()) Run();
}

bool NemesisController::ShouldRun() const { return runWhenClose && IsGrondelWithin(run_.squaredDistanceToRun); }

void NemesisController::PhysicsStep() {
  switch (run_.state) {
    case State::Idle:
      if (runWhenClose) MoveWithGround();
      break;
    case State::Throwing:
    case State::Waiting: break;
    case State::Running: SetHorizontalVelocity(runningSpeed - WorldSpeed::Get()); break;
  }
}

void NemesisController::Throw() {
  SetTrigger("Throw");
  run_.state = State::Throwing;
}

void NemesisController::OnThrowAnimationFinished() {
  if (projectilePrefab) {
    const Entity* spawn = projectileSpawn.Get();
    Entity* rock = Clone(*projectilePrefab, spawn ? spawn->Position() : GetEntity().Position());
    run_.rock = Ref<Entity>(rock);
    if (rock) {
      NemesisRock* flight = rock->GetComponent<NemesisRock>();
      if (Entity* hero = FindHero(); flight && hero) flight->SetTarget(*hero);
    }
  }
  PlayMiscSfx(throwSfx);
  Invoke("Run", waitBeforRun);
}

void NemesisController::Run() {
  // Turning about twice would send it back towards the hero: a delayed run after the skills button has
  // already sent it off changes nothing.
  if (run_.state == State::Running) return;
  Flip();
  SetTrigger("Run");
  run_.state = State::Running;
}

void NemesisController::OnCleanup() {
  if (!runWhenClose || run_.escapeReported) return;
  run_.escapeReported = true;
  OnFled.Invoke();
}

}  // namespace grondel
