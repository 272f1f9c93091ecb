// bench_floor: the floor of the game's frame cost. A bare Box2D world and a bare SDL draw of a given load,
// with nothing of an engine around them: what any program drawing and simulating that much pays. bench_run
// gives it the counts of the game's busiest stretch and sets the game's frame against it.
//
// The load, each count from the command line:
//   - bodies: 16 kinematic ground tiles moving left, the rest small dynamic boxes (actors and debris) that
//     collide with the tiles only, as the game's layers have it; stepped at 50 Hz (5 steps in 6 frames);
//   - sprites: scaled, tinted, some flipped copies of 24-texel cells of one 256 × 256 atlas at the game's
//     sizes (tiles, actors, debris, background objects, particles in the shares of a busy run);
//   - meshes: coloured strips of `columns` columns each in three layers across the screen, rewritten every
//     frame (the scrolling layers);
//   - texts: labels made once with SDL_ttf and drawn every frame;
//   - screen passes: the picture multiplied by a colour, as a full-screen rectangle.
// Each frame is completed the way the game's headless frame is: one pixel read back, which waits until the
// driver has drawn it (--read-back picture reads the whole picture instead).
// It prints the median of the frames after the first 60 (physics, drawing and the full frame) and its
// peak resident memory, which is what the drawing driver takes with next to nothing of the program's own.
//
// Usage: bench_floor [--frames N] [--sprites N] [--sprite-side PX] [--meshes N] [--columns N] [--bodies N]
//                    [--texts N] [--screen-passes N] [--font FILE] [--read-back pixel|picture] [--software]
//                    [--width W] [--height H]

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../support/PeakMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Options {
  int frames = 600;
  int sprites = 1012;
  int meshes = 3;
  int columns = 220;
  int bodies = 55;
  int texts = 12;
  int spriteSide = 0;    // pixels; 0: the sizes of a busy run's kinds of sprite
  int screenPasses = 0;  // full-screen colour passes multiplied over the picture
  int width = 1280;
  int height = 720;
  std::string font;
  bool wholePicture = false;
  bool software = false;
};

bool ParseInt(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    auto number = [&](int low, int high, int& out) {
      if (!v || !ParseInt(v, low, high, out)) {
        std::fprintf(stderr, "bench_floor: %s expects a whole number from %d to %d\n", a.c_str(), low, high);
        return false;
      }
      ++i;
      return true;
    };
    bool ok = true;
    if (a == "--frames") ok = number(61, 1000000, o.frames);
    else if (a == "--sprites") ok = number(0, 100000, o.sprites);
    else if (a == "--meshes") ok = number(0, 100, o.meshes);
    else if (a == "--columns") ok = number(1, 10000, o.columns);
    else if (a == "--bodies") ok = number(0, 100000, o.bodies);
    else if (a == "--texts") ok = number(0, 1000, o.texts);
    else if (a == "--sprite-side") ok = number(0, 4096, o.spriteSide);
    else if (a == "--screen-passes") ok = number(0, 16, o.screenPasses);
    else if (a == "--width") ok = number(16, 16384, o.width);
    else if (a == "--height") ok = number(16, 16384, o.height);
    else if (a == "--font" && v) o.font = argv[++i];
    else if (a == "--read-back" && v && (std::strcmp(v, "pixel") == 0 || std::strcmp(v, "picture") == 0)) {
      o.wholePicture = std::strcmp(argv[++i], "picture") == 0;
    } else if (a == "--software") o.software = true;
    else {
      std::fprintf(stderr, "bench_floor: unknown or incomplete argument \"%s\"\n", a.c_str());
      return false;
    }
    if (!ok) return false;
  }
  return true;
}

/// Sizes of the sprites in pixels, in the shares of a busy run: tiles, actors and obstacles, debris,
/// background objects and clouds, particles.
int SpriteSize(int i, int count) {
  struct Share {
    double upTo;
    int px;
  };
  static constexpr Share SHARES[] = {{0.03, 120}, {0.07, 160}, {0.37, 53}, {0.41, 200}, {1.0, 20}};
  const double at = count > 0 ? static_cast<double>(i) / count : 0.0;
  for (const Share& s : SHARES) {
    if (at < s.upTo) return s.px;
  }
  return 20;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const auto begin = Clock::now();
  Options o;
  if (!Parse(argc, argv, o)) return 1;

  // Physics: metres, gravity as the game's.
  b2World world(b2Vec2(0.0f, -30.0f));
  const int tiles = std::min(o.bodies, 16);
  for (int i = 0; i < tiles; ++i) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(-9.6f + static_cast<float>(i) * 1.8f, -4.5f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.9f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.filter.categoryBits = 0x1;
    body->CreateFixture(&fixture);
    body->SetLinearVelocity(b2Vec2(-2.0f, 0.0f));
  }
  for (int i = 0; i < o.bodies - tiles; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(-9.0f + static_cast<float>(i % 40) * 0.45f, -3.0f + static_cast<float>(i / 40) * 0.5f);
    const bool actor = i < 8;
    def.fixedRotation = actor;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(actor ? 0.8f : 0.08f, actor ? 1.2f : 0.08f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    // Actors and debris collide with the ground, not with each other.
    fixture.filter.categoryBits = actor ? 0x4 : 0x2;
    fixture.filter.maskBits = 0x1;
    body->CreateFixture(&fixture);
  }

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (o.software) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  } else {
    window = SDL_CreateWindow("floor", 0, 0, o.width, o.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer) {
    std::fprintf(stderr, "bench_floor: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  std::printf("floor: %s renderer, %d x %d; %d sprites, %d meshes of %d columns, %d bodies, %d texts; %s read back\n",
              info.name, o.width, o.height, o.sprites, o.meshes, o.columns, o.bodies, o.texts,
              o.wholePicture ? "whole picture" : "one pixel");

  std::vector<Uint32> atlasPixels(256 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool filled = (x / 8 + y / 8) % 3 != 0;
      atlasPixels[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] =
          filled ? (0xFFu << 24 | 128u << 16 | static_cast<Uint32>(y) << 8 | static_cast<Uint32>(x)) : 0u;
    }
  }
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(atlas, nullptr, atlasPixels.data(), 256 * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);

  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelRects;
  if (o.texts > 0) {
    TTF_Font* font = (!o.font.empty() && TTF_Init() == 0) ? TTF_OpenFont(o.font.c_str(), 24) : nullptr;
    if (!font) {
      std::fprintf(stderr, "bench_floor: %d texts asked for and no font (--font): %s\n", o.texts,
                   o.font.empty() ? "none given" : TTF_GetError());
      return 1;
    }
    for (int t = 0; t < o.texts; ++t) {
      const std::string text = t % 3 == 0 ? std::to_string(1000 + t * 37) : "Speed x" + std::to_string(t % 4 + 1);
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
      labelRects.push_back({20 + (t % 5) * 250, 20 + (t / 5) * 60, s->w, s->h});
      SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
  }

  const int meshVertices = o.columns * 4;
  std::vector<SDL_Vertex> vertices(static_cast<size_t>(meshVertices));
  std::vector<int> indices;
  for (int c = 0; c < o.columns; ++c) {
    const int a = c * 4;
    for (int k : {a, a + 2, a + 1, a, a + 3, a + 2}) indices.push_back(k);
  }
  const float W = static_cast<float>(o.width), H = static_cast<float>(o.height);
  constexpr int LAYERS = 3;
  const int segments = std::max(1, (o.meshes + LAYERS - 1) / LAYERS);
  const float segmentWidth = W * 1.1f / static_cast<float>(segments);
  const float columnWidth = segmentWidth / static_cast<float>(o.columns);
  std::vector<Uint32> picture(static_cast<size_t>(o.width) * static_cast<size_t>(o.height));
  Uint32 pixel = 0;
  const SDL_Rect onePixel{0, 0, 1, 1};

  std::vector<double> physics, drawing, full;
  for (int f = 0; f < o.frames; ++f) {
    const auto t0 = Clock::now();
    if (f % 6 < 5) world.Step(0.02f, 8, 3);
    const auto t1 = Clock::now();
    SDL_SetRenderDrawColor(renderer, 100, 140, 200, 255);
    SDL_RenderClear(renderer);
    for (int m = 0; m < o.meshes; ++m) {
      // Three layers, farthest first, each across the screen in segments of one mesh each, rewritten every
      // frame as the game's scrolling layers are.
      const int layer = m % LAYERS, segment = m / LAYERS;
      const float left = static_cast<float>(segment) * segmentWidth - static_cast<float>((f * (layer + 1)) % 20);
      const SDL_Color colour{static_cast<Uint8>(60 + layer * 30), 90, 120, 255};
      for (int c = 0; c < o.columns; ++c) {
        const float x0 = left + static_cast<float>(c) * columnWidth, x1 = x0 + columnWidth;
        const float top = H - (200.0f + static_cast<float>((c + f) % 41) * 3.0f - static_cast<float>(layer) * 40.0f);
        SDL_Vertex* v = &vertices[static_cast<size_t>(c) * 4];
        v[0] = {{x0, H}, colour, {0, 0}};
        v[1] = {{x1, H}, colour, {0, 0}};
        v[2] = {{x1, top}, colour, {0, 0}};
        v[3] = {{x0, top}, colour, {0, 0}};
      }
      SDL_RenderGeometry(renderer, nullptr, vertices.data(), meshVertices, indices.data(),
                         static_cast<int>(indices.size()));
    }
    for (int i = 0; i < o.sprites; ++i) {
      const int px = o.spriteSide > 0 ? o.spriteSide : SpriteSize(i, o.sprites);
      const SDL_Rect src{(i * 24) % 232, (i * 8) % 232, 24, 24};
      const SDL_FRect dst{static_cast<float>((i * 37 + f * 3) % o.width), static_cast<float>((i * 53) % o.height),
                          static_cast<float>(px), static_cast<float>(px)};
      SDL_SetTextureColorMod(atlas, 255, static_cast<Uint8>(255 - (i % 50)), 255);
      SDL_RenderCopyExF(renderer, atlas, &src, &dst, 0.0, nullptr, (i & 1) ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    for (int p = 0; p < o.screenPasses; ++p) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
      SDL_SetRenderDrawColor(renderer, 255, 200, 180, 255);
      SDL_RenderFillRect(renderer, nullptr);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    }
    for (size_t t = 0; t < labels.size(); ++t) SDL_RenderCopy(renderer, labels[t], nullptr, &labelRects[t]);
    // Waits until the driver has drawn the frame.
    if (o.wholePicture) {
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), o.width * 4);
    } else {
      SDL_RenderReadPixels(renderer, &onePixel, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    const auto t2 = Clock::now();
    if (f == 0) std::printf("floor first picture: %.1f ms\n", Millis(t2 - begin));
    if (f >= 60) {
      physics.push_back(Millis(t1 - t0));
      drawing.push_back(Millis(t2 - t1));
      full.push_back(Millis(t2 - t0));
    }
  }
  std::printf("floor per frame (median of %zu): physics %.3f ms, draw %.3f ms, full %.3f ms\n", full.size(),
              Median(physics), Median(drawing), Median(full));
  std::printf("floor peak memory: %ld KB\n", grondel::bench::PeakResidentKb());

  for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
  SDL_DestroyTexture(atlas);
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
