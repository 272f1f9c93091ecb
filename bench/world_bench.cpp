// A frame of the world alone, headless at 1280 × 720: the tour scene's ground (16 tiles moved and
// recycled, their colliders in the physics world), the three silhouette layers rewritten as they scroll,
// the sky, the landmark, the two layers of background objects and the clouds, drawn and read back each
// frame. It runs in the last environment of the catalogue, which goes on without end, so that the
// measured frames are warm: every pool has seen every kind. Beside it, a bare SDL draw of the same load
// (the floor) in the same run. Heap
// allocations are counted per warm frame.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/Smoke.h"
#include "support/GameContent.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace grondel {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr float PPU = HEIGHT / 108.0f;  // pixels per world unit

/// The floor: the world's load straight through SDL: a sky gradient, three layers of about 220 columns
/// each, 16 tiles and 11 decorations, 12 background objects, 5 clouds and a landmark.
void BM_WorldFloor(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    state.SkipWithError("no accelerated renderer");
    return;
  }
  std::vector<Uint32> atlasPixels(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) atlasPixels[static_cast<size_t>(i)] = ((i / 8 + i / 2048) % 3) ? 0xFF8060A0u : 0u;
  SDL_Texture* atlas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(atlas, nullptr, atlasPixels.data(), 256 * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> layers[3];
  std::vector<int> indices[3];
  const int columns[3] = {210, 216, 240};
  std::vector<Uint32> readback(WIDTH * HEIGHT);
  const SDL_Vertex sky[4] = {{{0, 0}, {60, 120, 200, 255}, {0, 0}}, {{WIDTH, 0}, {60, 120, 200, 255}, {1, 0}},
                             {{WIDTH, HEIGHT}, {220, 230, 200, 255}, {1, 1}}, {{0, HEIGHT}, {220, 230, 200, 255}, {0, 1}}};
  const int skyIndices[6] = {0, 1, 2, 0, 2, 3};
  int f = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 60, 120, 200, 255);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, nullptr, sky, 4, skyIndices, 6);
    for (int l = 0; l < 3; ++l) {
      // Rewritten every frame, as the scrolling layers are.
      layers[l].clear();
      indices[l].clear();
      const float width = WIDTH / 192.0f * (192.0f / columns[l] * 1.1f);
      for (int c = 0; c < columns[l]; ++c) {
        const float x0 = c * width - (f * (l + 1)) % 20, h = 200.0f + ((c + f) % 41) * 3.0f + l * 40.0f;
        const SDL_Color col{static_cast<Uint8>(60 + l * 30), 90, 120, 255};
        const int a = static_cast<int>(layers[l].size());
        layers[l].push_back({{x0, HEIGHT}, col, {0, 0}});
        layers[l].push_back({{x0 + width, HEIGHT}, col, {0, 0}});
        layers[l].push_back({{x0 + width, HEIGHT - h}, col, {0, 0}});
        layers[l].push_back({{x0, HEIGHT - h}, col, {0, 0}});
        const int t[6] = {a, a + 2, a + 1, a, a + 3, a + 2};
        indices[l].insert(indices[l].end(), t, t + 6);
      }
    }
    for (int l = 2; l >= 0; --l) {
      SDL_RenderGeometry(r, nullptr, layers[l].data(), static_cast<int>(layers[l].size()), indices[l].data(),
                         static_cast<int>(indices[l].size()));
    }
    struct Kind {
      int count;
      float w, h;
    };
    const Kind kinds[] = {{1, 90, 55}, {5, 40, 12}, {12, 24, 32}, {16, 18, 26}, {11, 5, 5}};
    int i = 0;
    for (const Kind& k : kinds) {
      for (int n = 0; n < k.count; ++n, ++i) {
        const SDL_Rect src{(i * 24) % 200, (i * 8) % 200, static_cast<int>(k.w) % 56, static_cast<int>(k.h) % 56};
        const SDL_FRect dst{static_cast<float>((i * 97 + f * 3) % WIDTH), static_cast<float>((i * 53) % 500),
                            k.w * PPU, k.h * PPU};
        SDL_RenderCopyF(r, atlas, &src, &dst);
      }
    }
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, readback.data(), WIDTH * 4);
    SDL_RenderPresent(r);
    ++f;
  }
  SDL_DestroyTexture(atlas);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
}
BENCHMARK(BM_WorldFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3.0));

void BM_WorldFrame(benchmark::State& state) {
  RenderDeviceConfig config;
  config.headless = true;
  config.width = WIDTH;
  config.height = HEIGHT;
  std::string error;
  auto device = RenderDevice::Open(config, error);
  if (!device || device->IsSoftware()) {
    state.SkipWithError(device ? "software renderer only" : error.c_str());
    return;
  }
  bench::LoadGameContent();
  {
    Engine engine;
    engine.System<RenderSystem>().SetDevice(device.get());
    ProgramServices::MakeAll();
    engine.Scenes().LoadNow("WorldTour");
    // The last environment goes on without end: the measured frames all come from warm pools.
    GroundController* ground = engine.Find("Ground")->GetComponent<GroundController>();
    ground->startEnvironmentIndex = static_cast<int>(GameData::instance->environments.size()) - 1;
    const BackgroundController* background = engine.Find("Background")->GetComponent<BackgroundController>();

    std::vector<Color32> readback;
    for (int frame = 0, n = bench::WarmUp(2400); frame < n; ++frame) {
      engine.Frame(1.0f / 60);
      device->ReadPixels(readback);
    }
    const long before = bench::Allocations();
    const int clonedTiles = ground->ClonedTilesCount();
    const int clonedObjects = background->ClonedObjectsCount();
    long frames = 0;
    for (auto _ : state) {
      engine.Frame(1.0f / 60);
      device->ReadPixels(readback);
      ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["new clones"] = (ground->ClonedTilesCount() - clonedTiles) + (background->ClonedObjectsCount() - clonedObjects);
    state.counters["objects"] = static_cast<double>(background->Objects().size());
    state.counters["draw calls"] = engine.System<RenderSystem>().LastFrame().drawCalls;
  }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3.0));

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
