// The main scene's game flow under way: the real scene "Main" in a run, with the audio controller
// cross-fading, the multiplier splash shaking and a destroyed thing paid every 30 frames (pop-ups from
// their pool, the coin label rewritten), and once with no kills at all. Measured as whole engine frames without drawing; heap allocations
// are counted per frame once the pools are warm.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/Smoke.h"
#include "support/GameContent.h"

#include <filesystem>
#include <limits>
#include <string>

#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

namespace grondel {
namespace {

struct Destroyed {
  Entity* entity = nullptr;
  int coins = 5;
  Entity& GetEntity() const { return *entity; }
};

void BM_MainScene_RunFrame(benchmark::State& state) {
  bench::LoadGameContent();
  const std::string dir = (std::filesystem::temp_directory_path() / "grondel-game-bench").string();
  std::filesystem::create_directories(dir);
  Files::SetPersistentDataPath(dir);
  Log::Capture(true);
  {
    Engine engine;
    engine.System<InputSystem>();
    ProgramServices::MakeAll();
    engine.Scenes().LoadNow("Main");
    engine.Frame(1.0f / 60);
    GameController& game = *GameController::instance;
    game.playButton->Click();
    game.StartRun();
    Destroyed victim{engine.CreateEntity("Victim")};
    // Frames between two kills; 0: none at all.
    const long killEvery = state.range(0) > 0 ? state.range(0) : std::numeric_limits<long>::max();
    long frame = 0;
    auto step = [&] {
      engine.Frame(1.0f / 60);
      if (++frame % killEvery == 0) game.OnEnemyDestroyed(victim);
    };
    for (int i = 0, n = bench::WarmUp(600); i < n; ++i) step();  // warm: pools, the splash, the music fades
    long frames = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
      step();
      ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["popups made"] = static_cast<double>(game.Combo().CoinsAddedTextsMade());
  }
  Log::Capture(false);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainScene_RunFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
