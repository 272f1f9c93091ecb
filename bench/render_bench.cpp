// Drawing under the load of the busiest run scene, headless at 1280 × 720: about 1,000 sprites of the
// game's sizes through sprite renderers, 3 meshes of 300 columns rewritten and submitted each frame, and
// 30 labels on a canvas. Beside it, the floor's bare SDL draw of the same load in the same run. Both time
// completed frames: the engine's headless frame ends by waiting for the driver to finish drawing (as a
// window's present would), and the floor does the same with a one-pixel read before it presents.
// Heap allocations are counted per frame once warm.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/Smoke.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace grondel {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr float PIXELS_PER_UNIT = 6.67f;
struct Kind {
  int count, px;
};
// Tiles, actors and obstacles, debris, background objects and clouds, particles.
constexpr Kind KINDS[] = {{32, 120}, {40, 160}, {300, 53}, {40, 200}, {600, 20}};

void FillAtlas(std::vector<Color32>& pixels) {
  pixels.resize(256 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      pixels[static_cast<size_t>(y) * 256 + x] =
          ((x / 8 + y / 8) % 3) ? Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255} : Color32{};
    }
  }
}

/// The floor: the same sprites and meshes straight through SDL on a renderer of its own.
void BM_FloorDraw(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    state.SkipWithError("no accelerated renderer");
    return;
  }
  std::vector<Color32> atlasPixels;
  FillAtlas(atlasPixels);
  SDL_Texture* atlas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(atlas, nullptr, atlasPixels.data(), 256 * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> mesh;
  std::vector<int> idx;
  for (int c = 0; c < 300; ++c) {
    const float x0 = c * 4.3f, x1 = x0 + 4.3f, h = 200 + (c % 37) * 3.f;
    const int a = static_cast<int>(mesh.size());
    const SDL_Color col{60, 90, 120, 255};
    mesh.push_back({{x0, 720}, col, {0, 0}});
    mesh.push_back({{x1, 720}, col, {0, 0}});
    mesh.push_back({{x1, 720 - h}, col, {0, 0}});
    mesh.push_back({{x0, 720 - h}, col, {0, 0}});
    const int t[6] = {a, a + 2, a + 1, a, a + 3, a + 2};
    idx.insert(idx.end(), t, t + 6);
  }
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  int f = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 100, 140, 200, 255);
    SDL_RenderClear(r);
    for (int m = 0; m < 3; ++m) {
      SDL_RenderGeometry(r, nullptr, mesh.data(), static_cast<int>(mesh.size()), idx.data(), static_cast<int>(idx.size()));
    }
    int i = 0;
    for (const Kind& k : KINDS) {
      for (int n = 0; n < k.count; ++n, ++i) {
        const SDL_Rect src{(i * 24) % 232, (i * 8) % 232, 24, 24};
        const SDL_FRect dst{static_cast<float>((i * 37 + f * 3) % 1280), static_cast<float>((i * 53) % 700),
                            static_cast<float>(k.px), static_cast<float>(k.px)};
        SDL_SetTextureColorMod(atlas, 255, static_cast<Uint8>(255 - (i % 50)), 255);
        SDL_RenderCopyExF(r, atlas, &src, &dst, 0, nullptr, (i & 1) ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      }
    }
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);  // waits until it is drawn
    SDL_RenderPresent(r);
    ++f;
  }
  SDL_DestroyTexture(atlas);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
}
BENCHMARK(BM_FloorDraw)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3.0));

/// Moves the sprites as the floor does and rewrites the meshes, like the game's scrolling layers.
class BenchLoad : public Component {
  GRONDEL_COMPONENT(BenchLoad)
 public:
  std::vector<Entity*> sprites;
  std::vector<Mesh>* meshes = nullptr;
  std::vector<Vec3> vertices;
  Material* meshMaterial = nullptr;
  int frame = 0;

  void FrameStep() override {
    for (size_t i = 0; i < sprites.size(); ++i) {
      const float px = static_cast<float>((static_cast<int>(i) * 37 + frame * 3) % 1280);
      const float py = static_cast<float>((static_cast<int>(i) * 53) % 700);
      Vec3 p = sprites[i]->LocalPosition();
      p.x = (px - WIDTH * 0.5f) / PIXELS_PER_UNIT;
      p.y = (HEIGHT * 0.5f - py) / PIXELS_PER_UNIT;
      sprites[i]->SetLocalPosition(p);
    }
    for (Mesh& m : *meshes) {
      for (int c = 0; c < 300; ++c) {
        const float x0 = (c * 4.3f - WIDTH * 0.5f) / PIXELS_PER_UNIT, x1 = x0 + 4.3f / PIXELS_PER_UNIT;
        const float bottom = -HEIGHT * 0.5f / PIXELS_PER_UNIT;
        const float top = bottom + (200 + ((c + frame) % 37) * 3.f) / PIXELS_PER_UNIT;
        vertices[c * 4] = {x0, bottom, 0};
        vertices[c * 4 + 1] = {x1, bottom, 0};
        vertices[c * 4 + 2] = {x1, top, 0};
        vertices[c * 4 + 3] = {x0, top, 0};
      }
      m.SetVertices(vertices);
      Graphics::DrawMesh(m, {0, 0, 10}, meshMaterial, -10);
    }
    ++frame;
  }
};
void BenchLoad::Describe(TypeBuilder<BenchLoad>&) {}

void BM_EngineDraw(benchmark::State& state) {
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
  {
    Engine engine;
    engine.System<RenderSystem>().SetDevice(device.get());
    auto* camera = engine.CreateEntity("Camera")->AddComponent<Camera>();
    camera->orthographicSize = HEIGHT * 0.5f / PIXELS_PER_UNIT;
    camera->backgroundColor = Color::FromBytes(100, 140, 200);

    auto atlas = Texture::Create(256, 256);
    std::vector<Color32> pixels;
    FillAtlas(pixels);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) atlas->SetPixel32(x, 255 - y, pixels[static_cast<size_t>(y) * 256 + x]);
    }
    atlas->Apply();
    std::vector<std::shared_ptr<Sprite>> sprites;
    auto* load = engine.CreateEntity("Load")->AddComponent<BenchLoad>();
    int i = 0;
    for (const Kind& k : KINDS) {
      for (int n = 0; n < k.count; ++n, ++i) {
        // A 24-texel rectangle of the atlas drawn k.px pixels wide.
        const Rect src(static_cast<float>((i * 24) % 232), static_cast<float>(256 - 24 - (i * 8) % 232), 24, 24);
        sprites.push_back(Sprite::Create(*atlas, src, {0, 1}, 24.0f * PIXELS_PER_UNIT / static_cast<float>(k.px)));
        Entity* e = engine.CreateEntity("Sprite");
        if (i & 1) e->SetLocalScale({-1, 1, 1});
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites.back().get());
        r->color = Color::FromBytes(255, static_cast<uint8_t>(255 - (i % 50)), 255);
        load->sprites.push_back(e);
      }
    }
    std::vector<Mesh> meshes(3);
    std::vector<int> indices;
    for (int c = 0; c < 300; ++c) {
      const int a = c * 4;
      const int t[6] = {a, a + 2, a + 1, a, a + 3, a + 2};
      indices.insert(indices.end(), t, t + 6);
    }
    load->vertices.resize(1200);
    for (Mesh& m : meshes) {
      m.MarkDynamic();
      m.SetVertices(load->vertices);
      m.SetTriangles(indices);
    }
    load->meshes = &meshes;
    auto meshMaterial = Material::Create("Mesh/Tinted");
    meshMaterial->SetMainColor(Color::FromBytes(60, 90, 120));
    load->meshMaterial = meshMaterial.get();

    // 30 labels of the game's kinds on a canvas.
    Entity* canvas = engine.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    for (int t = 0; t < 30; ++t) {
      Entity* e = engine.CreateEntity("Label", canvas);
      auto* rect = e->AddComponent<UiRect>();
      rect->anchorMin = rect->anchorMax = {0, 1};
      rect->pivot = {0, 1};
      rect->anchoredPosition = {20.0f + (t % 5) * 250.0f, -20.0f - (t / 5) * 110.0f};
      rect->sizeDelta = {240, 100};
      auto* text = e->AddComponent<Text>();
      text->text = t % 3 == 0 ? "<size=30><b>1234</b></size>\ncoins" : "Speed\n<b>***--</b>";
      text->fontSize = 20;
    }

    for (int w = 0, n = bench::WarmUp(30, 5); w < n; ++w) engine.Frame(1.0f / 60);
    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
      engine.Frame(1.0f / 60);  // a headless frame ends when the driver has drawn it
      ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["draw calls"] = engine.System<RenderSystem>().LastFrame().drawCalls;
  }
}
BENCHMARK(BM_EngineDraw)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3.0));

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
