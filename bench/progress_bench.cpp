// The save file and the skill curves: a whole save (temporary file, flush to disk, rotation), a load of the
// main file, the record turned into its text, and the evaluation of every curve the hero reads, which
// runs again at every purchase in the skills menu.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/GameContent.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {
namespace {

/// An engine with both progress singletons cloned from the real templates, saving into a directory of
/// its own.
struct ProgressWorld {
  ProgressWorld() {
    bench::LoadGameContent();
    dir = std::filesystem::temp_directory_path() / ("grondel-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Files::SetPersistentDataPath(dir.string());
    data = Clone(TemplateLibrary::Get("GameData"))->GetComponent<GameData>();
    state = Clone(TemplateLibrary::Get("GameState"))->GetComponent<GameState>();
    state->saveData.coins = 123456;
    state->saveData.skinCustomization = "Swamp Troll";
  }
  ~ProgressWorld() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Engine engine;
  std::filesystem::path dir;
  GameData* data = nullptr;
  GameState* state = nullptr;
};

void BM_SaveWithFlushAndRotation(benchmark::State& s) {
  ProgressWorld world;
  for (auto _ : s) {
    if (!world.state->Save()) s.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveWithFlushAndRotation)->Unit(benchmark::kMicrosecond);

void BM_LoadMainFile(benchmark::State& s) {
  ProgressWorld world;
  world.state->Save();
  const std::string path = GameState::GetSaveFilePath();
  for (auto _ : s) {
    if (!world.state->Load(path)) s.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadMainFile)->Unit(benchmark::kMicrosecond);

void BM_RecordToText(benchmark::State& s) {
  ProgressWorld world;
  size_t bytes = 0;
  for (auto _ : s) {
    const std::string text = GameState::ToSaveText(world.state->saveData);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  s.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordToText)->Unit(benchmark::kMicrosecond);

/// Every getter the hero's statistics call, at the levels of the save record.
void BM_AllGrondelStatisticsFromCurves(benchmark::State& s) {
  ProgressWorld world;
  const GameData& d = *world.data;
  const SaveData& v = world.state->saveData;
  for (auto _ : s) {
    float sum = d.speed.GetSpeed(v.speedLevel) + d.speed.GetGroundAttackDurationMultiplier(v.speedLevel);
    sum += static_cast<float>(d.lives.GetLivesCount(v.livesLevel)) + d.lives.GetImmortalityDuration(v.livesLevel);
    const int f = v.furyLevel + 3;
    sum += static_cast<float>(d.fury.GetFury(f) + d.fury.GetEnemiesCount(f)) + d.fury.GetDuration(f) +
           d.fury.GetParticlesMultiplier(f) + d.fury.GetChargeParticlesMultiplier(f) + d.fury.GetHitCheckRadius(f) +
           d.fury.GetSpeedMultiplier(f) + d.fury.GetFxRadius(f) + d.fury.GetBurstSlowDownDuration(f) +
           d.fury.GetBurstFxRadius(f) + d.fury.GetBurstFxDuration(f) + d.fury.GetBurstFxParticlesMultiplier(f) +
           d.fury.GetBurstFxParticlesSize(f);
    sum += d.bonus.GetCoinsMultiplier(v.bonusLevel) + d.bonus.GetFuryMultiplier(v.bonusLevel);
    for (const GroundAttackSkill* a : {&d.attack1, &d.attack2, &d.attack3, &d.attack4}) {
      sum += a->GetHitCheckRadius(2) + a->GetAttackDuration(2);
    }
    sum += d.jump.GetJumpForce(2) + d.jump.GetDoubleJumpForce(2) + d.jumpAttack.GetHitCheckRadius(2) +
           d.jumpAttack.GetAttackForce(2) + d.jumpAttack.GetAfterLandingDuration(2) +
           d.doubleJumpAttack.GetHitCheckRadius(3) + d.rollAttack.GetHitCheckRadius(1) +
           static_cast<float>(d.rollAttack.GetRollsCount(2));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AllGrondelStatisticsFromCurves);

}  // namespace
}  // namespace grondel

int main(int argc, char** argv) {
  grondel::Log::SetMinimumLevel(grondel::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
