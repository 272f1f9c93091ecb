// The art pipeline at start-up: every recipe of data/art turned into pictures (the hero's rig drawn in
// every frame of every clip, his weapon trails, the bubbles), and then packed into atlases and registered
// as sprites, palette, material and clips, as the program does before the first scene.

#include <benchmark/benchmark.h>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"
#include "content/art/RecipeFile.h"
#include "platform/data/Asset.h"

namespace grondel::art {
namespace {

void BM_GenerateAllArt(benchmark::State& state) {
  size_t sprites = 0;
  for (auto _ : state) {
    const ArtSet set = ArtLibrary::Generate();
    sprites = set.sprites.size();
    benchmark::DoNotOptimize(set.sprites.data());
  }
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_GenerateAllArt)->Unit(benchmark::kMillisecond);

void BM_GenerateAndRegisterAllArt(benchmark::State& state) {
  for (auto _ : state) {
    Assets::Clear();
    ArtAssets::Register(ArtLibrary::Generate());
  }
  Assets::Clear();
}
BENCHMARK(BM_GenerateAndRegisterAllArt)->Unit(benchmark::kMillisecond);

void BM_ComposeContactSheet(benchmark::State& state) {
  const ArtSet set = ArtLibrary::Generate();
  const SheetRecipe recipe = LoadRecipe<SheetRecipe>(ContactSheet::RECIPE_FILE);
  for (auto _ : state) benchmark::DoNotOptimize(ContactSheet::Compose(set, recipe).pixels.data());
}
BENCHMARK(BM_ComposeContactSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grondel::art

BENCHMARK_MAIN();
