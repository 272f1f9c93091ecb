// The hero while he runs and strikes: the whole engine frame of a small run scene (ground, the hero, three
// enemies inside his weapon circle, so that the weapon's hit checks run at every physics step, a jump and
// an attack pressed every half second), and the hero's own steps called alone (the ground probe, the
// input, the attack and cooldown bookkeeping). One physics step per frame (a frame time of 0.02 s). Heap
// allocations are counted per frame once warm; the target is 0.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/GameContent.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "game/ProgramServices.h"
#include "hero/GrondelController.h"
#include "hero/states/RunningState.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameState.h"

namespace grondel {
namespace {

constexpr float STEP = 0.02f;

void PrepareData() {
  bench::LoadGameContent();
  const auto dir = std::filesystem::temp_directory_path() / "grondel-hero-bench";
  std::filesystem::create_directories(dir);
  Files::SetPersistentDataPath(dir.string());
}

Entity* Box(Engine& engine, const char* name, const char* tag, const char* layer, Vec2 centre, Vec2 size) {
  Entity* e = engine.CreateEntity(name);
  e->SetTag(tag);
  if (layer) e->SetLayer(Layers::IndexOf(layer));
  e->SetPosition(centre);
  e->AddComponent<BoxCollider>()->SetSize(size);
  return e;
}

/// The run scene: progress singletons, ground, the hero running with every skill bought, enemies in his
/// weapon circle, and the weapon on for good.
GrondelController* Populate(Engine& engine) {
  engine.AddSystem<InputSystem>();
  PhysicsWorld::Get().LoadSettings();
  ProgramServices::MakeAll();
  Box(engine, "Ground", "Ground", "Ground", {0.0f, -10.0f}, {400.0f, 20.0f});
  auto* hero = Clone(TemplateLibrary::Get("Grondel"), Vec3{0.0f, 0.0f, 0.0f})->GetComponent<GrondelController>();
  hero->maximizeStats = true;
  hero->UpdateStats();
  for (int i = 0; i < 3; ++i) Box(engine, "Enemy", "Enemy", "Enemy", {14.0f + 4.0f * i, 12.0f}, {3.0f, 3.0f});
  for (int i = 0; i < 10; ++i) engine.Frame(STEP);
  hero->StartGame();
  return hero;
}

/// A jump and an attack pressed every half second, so that flight, landing roll and attacks all run.
void PressNow(Engine& engine, long frame) {
  InputSystem& input = *engine.GetSystem<InputSystem>();
  switch (frame % 25) {
    case 0: input.Queue(InputEvent::TouchDown(0, {100.0f, 300.0f})); break;
    case 1: input.Queue(InputEvent::TouchUp(0, {100.0f, 300.0f})); break;
    case 12: input.Queue(InputEvent::TouchDown(1, {1200.0f, 300.0f})); break;
    case 13: input.Queue(InputEvent::TouchUp(1, {1200.0f, 300.0f})); break;
    default: break;
  }
}

}  // namespace

static void BM_GrondelRunning_WholeFrame(benchmark::State& state) {
  PrepareData();
  {
    Engine engine;
    GrondelController* hero = Populate(engine);
    long frame = 0;
    for (; frame < 250; ++frame) {  // warm: every buffer has grown to its size
      PressNow(engine, frame);
      if (hero->GetAttackState() == GrondelController::AttackState::None) {
        hero->StartContinuousAttackMode(GrondelController::AttackState::Rolling, 20.0f);
      }
      engine.Frame(STEP);
    }
    const long before = bench::Allocations();
    long frames = 0, hitting = 0, airborne = 0;
    for (auto _ : state) {
      PressNow(engine, frame++);
      if (hero->GetAttackState() == GrondelController::AttackState::None) {
        hero->StartContinuousAttackMode(GrondelController::AttackState::Rolling, 20.0f);
      }
      engine.Frame(STEP);
      ++frames;
      hitting += hero->IsTargetHitDuringAttack() ? 1 : 0;
      airborne += hero->IsGrounded() ? 0 : 1;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    // Shares of the frames in which the weapon had struck and in which he was in the air.
    state.counters["hitting"] = static_cast<double>(hitting) / static_cast<double>(frames);
    state.counters["airborne"] = static_cast<double>(airborne) / static_cast<double>(frames);
    state.counters["running"] = hero->GetStateId() == GrondelController::State::Running ? 1 : 0;
  }
  TemplateLibrary::Clear();
  Assets::Clear();
}
BENCHMARK(BM_GrondelRunning_WholeFrame)->Unit(benchmark::kMicrosecond);

static void BM_GrondelRunning_GrondelStepsAlone(benchmark::State& state) {
  PrepareData();
  {
    Engine engine;
    GrondelController* hero = Populate(engine);
    for (int i = 0; i < 50; ++i) engine.Frame(STEP);
    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
      hero->PhysicsStep();
      hero->FrameStep();
      hero->LateFrameStep();
      ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
  }
  TemplateLibrary::Clear();
  Assets::Clear();
}
BENCHMARK(BM_GrondelRunning_GrondelStepsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace grondel

BENCHMARK_MAIN();
