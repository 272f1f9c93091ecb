// bench_run: the whole game measured the way it is played, beside its floor. It runs the real program in
// this process (App::Main: the loading scene, the art and sounds made behind it, "Main", its menu and a run)
// headless at 1280 × 720 with a seed, lets the automatic player play a run (at perfect skill, through the
// input layer like a person; the fury key B pressed at fixed frames) with the hero in god mode so that one
// run lasts the whole measure, and reports:
//   - per frame: the simulation, the physics and the drawing (median and the worst 1 %), over the warm
//     run and over its busiest two seconds (the fury's burst among debris where there is one, else the
//     two seconds with the most bodies in the physics world), each frame at the median of the passes;
//   - the full frame of the busiest two seconds against the floor (bench_floor: a bare Box2D world and a
//     bare SDL draw given the busiest stretch's counts of sprites, meshes, bodies and texts, read back as
//     the game's frame is), in passes interleaved with the game's, as the ratio of the medians of the
//     passes with the spread of the pairs;
//   - heap allocations per warm frame (operator new is counted for the whole process);
//   - the loading screen's first picture, the first drawn frame of "Main", and start-up: from the
//     program's start to the end of the first drawn frame of "Main" that takes a tap on Play;
//   - peak memory (the resident high-water mark of the drawn run's process), and the game's own share of
//     it above the floor's (which is the drawing driver's);
//   - frames per second of the same run with --no-draw.
// Each run is a child process of its own (forked before it starts), so that each one makes its content
// and measures its memory as the program would.
// With --allocation-sites N it instead plays the drawn run once and prints the N call stacks that
// allocated most in its warm run, with their functions and lines. --smoke is a short run (900 frames, one
// pass) that shows only that it works.
// Usage: bench_run [--frames N] [--seed S] [--passes N] [--no-floor] [--shots DIR] [--allocation-sites N]
//                  [--smoke]

#include <CLI/CLI.hpp>

#include <SDL2/SDL.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/PeakMemory.h"

#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorPass.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace grondel {
namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The centre of the main menu's Play button on the 1280 × 720 screen (where a player taps it).
constexpr float PLAY_X = 640.0f, PLAY_Y = 387.0f;
/// Frames of the run itself left out before the figures count: pools fill, the first enemies come.
constexpr long WARM_UP_FRAMES = 300;
/// The busiest moment: this many frames.
constexpr long BUSIEST_FRAMES = 120;

struct Sample {
  double simulation = 0.0, physics = 0.0, drawing = 0.0;
  double wall = 0.0;  // from the end of the previous frame to the end of this one, the program's own work included
  long allocations = 0;
  int bodies = 0;
  int sprites = 0;  // sprites on the screen: sprite renderers and particles
  int meshes = 0;   // meshes drawn: submitted ones and mesh renderers
  int meshVertices = 0;
  float spriteArea = 0.0f;  // the area the sprites cover on the screen, in pixels
  int screenPasses = 0;     // full-screen colour passes
  int texts = 0;    // labels with text
  bool running = false;  // the state of play is Run
  bool fury = false;     // the hero is in his fury or its slowed-down burst
};

/// The view the load is counted in: the camera's centre, screen pixels per world unit, the screen.
struct View {
  Vec2 centre;
  float ppu = 1.0f;
  float width = 1280.0f, height = 720.0f;

  /// The part of a world rectangle on the screen, in pixels.
  float VisibleArea(Vec2 lo, Vec2 hi) const {
    const float x0 = std::max(0.0f, (lo.x - centre.x) * ppu + width * 0.5f);
    const float x1 = std::min(width, (hi.x - centre.x) * ppu + width * 0.5f);
    const float y0 = std::max(0.0f, (lo.y - centre.y) * ppu + height * 0.5f);
    const float y1 = std::min(height, (hi.y - centre.y) * ppu + height * 0.5f);
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0f;
  }
};

/// What the frame drew, counted the way the floor draws it: sprites on the screen (wholly off it they are
/// not drawn) with the area they cover, particles, meshes, colour passes, texts.
void CountLoad(const Entity& entity, const View& view, Sample& s) {
  if (!entity.IsActiveInHierarchy()) return;
  if (const auto* p = entity.GetComponent<ParticleSystem>(); p && p->IsActiveAndEnabled()) {
    static Particle particles[2048];
    const int n = p->GetParticles(particles);
    for (int i = 0; i < n; ++i) {
      const Vec2 at = p->WorldPosition(particles[i]).XY();
      const float half = p->CurrentSize(particles[i]) * 0.5f;
      const float area = view.VisibleArea({at.x - half, at.y - half}, {at.x + half, at.y + half});
      if (area <= 0.0f) continue;
      s.spriteArea += area;
      ++s.sprites;
    }
  }
  if (const auto* r = entity.GetComponent<SpriteRenderer>(); r && r->IsActiveAndEnabled() && r->sprite) {
    const Vec3 scale = entity.LossyScale();
    const Vec2 size{r->sprite->Size().x * std::fabs(scale.x), r->sprite->Size().y * std::fabs(scale.y)};
    const Vec2 at = entity.Position().XY();
    const Vec2 lo{at.x - r->sprite->Pivot().x * size.x, at.y - r->sprite->Pivot().y * size.y};
    const float area = view.VisibleArea(lo, {lo.x + size.x, lo.y + size.y});
    if (area > 0.0f) {
      s.spriteArea += area;
      ++s.sprites;
    }
  }
  if (const auto* m = entity.GetComponent<MeshRenderer>(); m && m->IsActiveAndEnabled()) {
    ++s.meshes;
    s.meshVertices += 4;  // a quad, or a small mesh of the game's own
  }
  if (const auto* pass = entity.GetComponent<ColorPass>(); pass && pass->IsActiveAndEnabled()) ++s.screenPasses;
  if (const auto* t = entity.GetComponent<Text>(); t && t->IsActiveAndEnabled() && !t->GetText().empty()) ++s.texts;
  for (const Entity* child : entity.Children()) CountLoad(*child, view, s);
}

/// Watches every frame of the program: times, allocations, the load, the first interactive frame; puts
/// the hero in god mode as soon as he exists.
class BenchModule : public AppModule {
 public:
  int Order() const override { return 999; }  // after every module that works after a frame, before the memory

  void Begin(long frames) {
    samples.clear();
    samples.reserve(static_cast<size_t>(frames) + 1);
    start = last = Clock::now();
    lastAllocations = bench::Allocations();
    interactiveFrame = -1;
    interactiveMs = -1.0;
    startupFrame = -1;
    startupMs = -1.0;
    firstPictureMs = -1.0;
    mainDrawnFrame = -1;
    mainDrawnMs = -1.0;
    mainActive = false;
    runningFrames = 0;
    active = true;
  }
  void End() {
    active = false;
    bench::TraceAllocationSites(false);
  }

  bool AfterFrame(Engine& engine, const AppOptions& /*options*/, long frame) override {
    if (!active) return true;
    const auto now = Clock::now();
    const long allocations = bench::Allocations();
    const Engine::FrameTimes& t = engine.LastFrameTimes();
    Sample s;
    s.simulation = t.simulation;
    s.physics = t.physics;
    s.drawing = t.drawing;
    s.wall = Millis(now - last);
    s.allocations = allocations - lastAllocations;
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) s.bodies = world->BodyCount();
    GameController* game = GameController::instance;
    GrondelController* hero = GrondelController::instance;
    s.running = game && game->GetState() == GameController::State::Run;
    s.fury = s.running && hero &&
             (hero->GetAttackState() == GrondelController::AttackState::Fury || game->GetEffectiveSpeedMultiplier() >
                                                                              game->GetSpeedMultiplier() + 1e-3f ||
              Time::TimeScale() < 0.999f);
    if (hero && !hero->godMode) hero->godMode = true;
    if (s.running) {
      View view;
      view.width = static_cast<float>(Screen::Width());
      view.height = static_cast<float>(Screen::Height());
      if (const RenderSystem* render = engine.GetSystem<RenderSystem>()) {
        s.meshes = render->LastFrame().meshes;
        s.meshVertices = render->LastFrame().meshVertices;
        if (const Camera* camera = render->MainCamera(); camera && camera->orthographicSize > 0.0f) {
          view.ppu = view.height * 0.5f / camera->orthographicSize;
          view.centre = camera->GetEntity().Position().XY();
        }
      }
      for (const Entity* root : engine.Roots()) CountLoad(*root, view, s);
    }
    if (frame == 0) firstPictureMs = Millis(now - start);  // the loading screen's first picture is drawn
    // A scene change happens at the end of a frame, after its drawing: the first frame that drew "Main" is
    // the one after the frame that ended with it active; start-up ends with the first drawn frame of "Main"
    // in which a tap on Play is taken, the one after the interactive frame.
    if (mainDrawnFrame < 0 && mainActive) {
      mainDrawnFrame = frame;
      mainDrawnMs = Millis(now - start);
    }
    if (interactiveFrame >= 0 && startupFrame < 0 && frame == interactiveFrame + 1) {
      startupFrame = frame;
      startupMs = Millis(now - start);
    }
    mainActive = SceneManager::ActiveSceneName() == "Main";
    if (interactiveFrame < 0 && game && game->GetState() == GameController::State::Menu &&
        SceneManager::ActiveSceneName() == "Main" && App::IsContentReady()) {
      UiSystem* ui = engine.GetSystem<UiSystem>();
      // Laid out again first: the frame's end may have destroyed what the last layout listed.
      if (ui) ui->LayOut();
      if (ui && game->playButton && ui->HitTest({PLAY_X, PLAY_Y}) == game->playButton.Get()) {
        interactiveFrame = frame;
        interactiveMs = Millis(now - start);
        startupFrame = -1;
      }
    }
    if (samples.size() < samples.capacity()) samples.push_back(s);
    if (traceSites && s.running && ++runningFrames == WARM_UP_FRAMES) bench::TraceAllocationSites(true);
    // The module's own work (the checks above) is left out of the next frame's allocations and time.
    lastAllocations = bench::Allocations();
    last = Clock::now();
    return true;
  }

  std::vector<Sample> samples;
  Clock::time_point start, last;
  long lastAllocations = 0;
  long interactiveFrame = -1;  // the first frame at whose end a tap on Play would be taken
  double interactiveMs = -1.0;
  long startupFrame = -1;  // the frame after it: the first drawn picture of a menu that takes the tap
  double startupMs = -1.0;
  double firstPictureMs = -1.0;  // the end of frame 0: the loading screen's first picture
  long mainDrawnFrame = -1;      // the first frame that drew "Main"
  double mainDrawnMs = -1.0;
  bool mainActive = false;
  bool active = false;
  bool traceSites = false;  // record where the warm run's allocations come from
  long runningFrames = 0;
};

BenchModule& Bench() {
  static BenchModule module;
  return module;
}

const bool registered = [] {
  AppModule::Register(&Bench());
  return true;
}();

/// The input beside the automatic player: the fury key B at a third and at two thirds of the run, so
/// that its burst comes at a known moment whatever the kills have charged.
std::string WriteInput(const std::filesystem::path& dir, long frames) {
  const std::string path = (dir / "run.input").string();
  std::ofstream out(path);
  out << "screen 1280 720\n";
  for (long f : {frames / 3, (2 * frames) / 3}) out << f << " key down B\n" << f + 1 << " key up B\n";
  return path;
}

/// Where the drawn run writes a screenshot every 300 frames (--shots), to see what was measured.
std::string shotsDir;

/// Runs the program once; false when it did not exit 0.
bool RunGame(const std::filesystem::path& dir, const std::string& input, long frames, unsigned long seed, bool draw,
             int pass) {
  // A new player's save file for every run: a run after another must not start from its coins and levels.
  const std::filesystem::path data = dir / ((draw ? "data-draw-" : "data-nodraw-") + std::to_string(pass));
  std::filesystem::create_directories(data);
  std::vector<std::string> args = {"grondel",     "--headless", "--window", "1280x720",   "--seed",
                                   std::to_string(seed), "--frames", std::to_string(frames), "--data-dir",
                                   data.string(), "--input",    input,      "--autoplay", "--skill", "perfect"};
  if (!draw) args.push_back("--no-draw");
  if (draw && pass == 0 && !shotsDir.empty()) {
    for (const char* a : {"--screenshot-every", "300"}) args.push_back(a);
    args.push_back(shotsDir);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Bench().Begin(frames);
  const int code = App::Main(static_cast<int>(args.size()), argv.data(), "Loading");
  Bench().End();
  if (code != 0) std::fprintf(stderr, "bench_run: the game exited with %d\n", code);
  return code == 0;
}

/// What one run of the program measured (handed from the child to the parent as it is in memory).
struct RunHeader {
  bool ok = false;
  long interactiveFrame = -1;
  long startupFrame = -1;
  double startupMs = -1.0;
  double firstPictureMs = -1.0;
  long mainDrawnFrame = -1;
  double mainDrawnMs = -1.0;
  long peakKb = -1;
  size_t count = 0;
};
struct RunResult {
  RunHeader h;
  std::vector<Sample> samples;
  bool ok() const { return h.ok; }
};

/// Runs the program in a child process of its own (the program's content is made once per process, and
/// each run's memory is its own); the child hands its figures back through a file.
RunResult RunInChild(const std::filesystem::path& dir, const std::string& input, long frames, unsigned long seed,
                     bool draw, int pass) {
  const std::string file = (dir / ((draw ? "draw.samples-" : "nodraw.samples-") + std::to_string(pass))).string();
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    RunHeader h;
    h.ok = RunGame(dir, input, frames, seed, draw, pass);
    const BenchModule& b = Bench();
    h.interactiveFrame = b.interactiveFrame;
    h.startupFrame = b.startupFrame;
    h.startupMs = b.startupMs;
    h.firstPictureMs = b.firstPictureMs;
    h.mainDrawnFrame = b.mainDrawnFrame;
    h.mainDrawnMs = b.mainDrawnMs;
    h.peakKb = bench::PeakResidentKb();
    h.count = b.samples.size();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out != nullptr;
    if (out) {
      written = std::fwrite(&h, sizeof h, 1, out) == 1 &&
                std::fwrite(b.samples.data(), sizeof(Sample), h.count, out) == h.count;
      written = std::fclose(out) == 0 && written;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(h.ok && written ? 0 : 1);
  }
  RunResult r;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return r;
  bool read = std::fread(&r.h, sizeof r.h, 1, in) == 1 && r.h.count <= static_cast<size_t>(frames) + 1;
  if (read) {
    r.samples.resize(r.h.count);
    read = std::fread(r.samples.data(), sizeof(Sample), r.h.count, in) == r.h.count;
  }
  std::fclose(in);
  r.h.ok = r.h.ok && read;
  return r;
}

struct Spread {
  double median = 0.0, worst1 = 0.0, max = 0.0;
};

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.worst1 = v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * 0.99))];
  s.max = v.back();
  return s;
}

struct Figures {
  Spread simulation, physics, drawing, full, simAndPhysics;
  size_t frames = 0;
};

Figures FiguresOf(const std::vector<Sample>& samples, size_t from, size_t to) {
  std::vector<double> sim, phys, draw, full, both;
  for (size_t i = from; i < to && i < samples.size(); ++i) {
    const Sample& s = samples[i];
    sim.push_back(s.simulation);
    phys.push_back(s.physics);
    draw.push_back(s.drawing);
    full.push_back(s.simulation + s.physics + s.drawing);
    both.push_back(s.simulation + s.physics);
  }
  Figures f;
  f.frames = sim.size();
  f.simulation = SpreadOf(sim);
  f.physics = SpreadOf(phys);
  f.drawing = SpreadOf(draw);
  f.full = SpreadOf(full);
  f.simAndPhysics = SpreadOf(both);
  return f;
}

/// The warm run: the frames of the state of play Run after the first WARM_UP_FRAMES of them.
void WarmRange(const std::vector<Sample>& samples, size_t& from, size_t& to) {
  from = to = 0;
  long seen = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!samples[i].running) continue;
    if (++seen == WARM_UP_FRAMES) from = i + 1;
    if (seen > WARM_UP_FRAMES) to = i + 1;
  }
  if (to < from) to = from;
}

/// The busiest BUSIEST_FRAMES of the warm run: those with the fury under way if there are any (the
/// window with the most fury frames, ties to the most bodies), else those with the most bodies.
size_t BusiestStart(const std::vector<Sample>& samples, size_t from, size_t to, bool& fury) {
  size_t best = from;
  long bestFury = -1, bestBodies = -1;
  fury = false;
  for (size_t i = from; i + static_cast<size_t>(BUSIEST_FRAMES) <= to; ++i) {
    long furyFrames = 0, bodies = 0;
    for (size_t j = i; j < i + static_cast<size_t>(BUSIEST_FRAMES); ++j) {
      furyFrames += samples[j].fury ? 1 : 0;
      bodies += samples[j].bodies;
    }
    if (furyFrames > bestFury || (furyFrames == bestFury && bodies > bestBodies)) {
      best = i;
      bestFury = furyFrames;
      bestBodies = bodies;
    }
  }
  fury = bestFury > 0;
  return best;
}

void PrintRow(const char* name, const Spread& s) {
  std::printf("  %-26s median %7.3f ms   worst 1 %% %7.3f ms   max %7.3f ms\n", name, s.median, s.worst1, s.max);
}

void PrintFigures(const char* title, const Figures& f, bool drawing) {
  std::printf("%s (%zu frames)\n", title, f.frames);
  PrintRow("simulation", f.simulation);
  PrintRow("physics", f.physics);
  PrintRow("simulation + physics", f.simAndPhysics);
  if (drawing) {
    PrintRow("drawing", f.drawing);
    PrintRow("full frame", f.full);
  }
}

/// The load the floor draws and simulates: the game's busiest stretch.
struct FloorLoad {
  int sprites = 0, meshes = 0, meshVertices = 0, bodies = 0, texts = 0, screenPasses = 0;
  int spriteSide = 0;  // pixels: the side of a square of the sprites' mean area
};

/// What one run of the floor program measured.
struct FloorResult {
  bool ok = false;
  double physics = 0.0, drawing = 0.0, full = 0.0;  // medians per frame
  double firstPictureMs = -1.0;
  long peakKb = -1;
};

/// The floor's load at the busiest stretch: the median of each count over its frames.
FloorLoad LoadOf(const std::vector<Sample>& samples, size_t from, size_t to) {
  auto median = [&](int Sample::*field) {
    std::vector<int> v;
    for (size_t i = from; i < to && i < samples.size(); ++i) v.push_back(samples[i].*field);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  FloorLoad load{median(&Sample::sprites), median(&Sample::meshes), median(&Sample::meshVertices),
                 median(&Sample::bodies), median(&Sample::texts), median(&Sample::screenPasses), 0};
  double area = 0.0, count = 0.0;
  for (size_t i = from; i < to && i < samples.size(); ++i) {
    area += samples[i].spriteArea;
    count += samples[i].sprites;
  }
  load.spriteSide = count > 0.0 ? std::max(1, static_cast<int>(std::lround(std::sqrt(area / count)))) : 1;
  return load;
}

/// The font the game's labels use, beside the program.
std::string FontPath() {
  char* base = SDL_GetBasePath();
  std::string path = base ? std::string(base) + "fonts/DejaVuSans.ttf" : std::string("fonts/DejaVuSans.ttf");
  SDL_free(base);
  return path;
}

/// Runs the floor program for `frames` frames of the given load.
FloorResult RunFloor(long frames, const FloorLoad& load, bool quiet) {
  FloorResult r;
#ifdef GRONDEL_FLOOR_PROGRAM
  char arguments[512];
  std::snprintf(arguments, sizeof arguments,
                " --frames %ld --sprites %d --sprite-side %d --meshes %d --columns %d --bodies %d --texts %d"
                " --screen-passes %d --font '%s' --read-back pixel 2>&1",
                frames, load.sprites, load.spriteSide, load.meshes,
                std::max(1, load.meshVertices / std::max(1, 4 * load.meshes)), load.bodies, load.texts,
                load.screenPasses, FontPath().c_str());
  const std::string command = std::string("'") + GRONDEL_FLOOR_PROGRAM + "'" + arguments;
  std::fflush(stdout);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, pipe)) {
    if (!quiet) std::printf("  %s", line);
    if (const char* at = std::strstr(line, "physics ")) {
      found = std::sscanf(at, "physics %lf ms, draw %lf ms, full %lf ms", &r.physics, &r.drawing, &r.full) == 3;
    }
    if (const char* at = std::strstr(line, "floor peak memory: ")) std::sscanf(at, "floor peak memory: %ld", &r.peakKb);
    if (const char* at = std::strstr(line, "floor first picture: ")) {
      std::sscanf(at, "floor first picture: %lf", &r.firstPictureMs);
    }
  }
  r.ok = ::pclose(pipe) == 0 && found;
#else
  (void)frames;
  (void)load;
  (void)quiet;
#endif
  return r;
}

/// Runs the drawn game once with the allocation sites recorded over its warm run, and prints the `top`
/// call stacks with their functions and lines.
int PrintWarmAllocationSites(const std::filesystem::path& dir, const std::string& input, long frames,
                             unsigned long seed, int top) {
  Bench().traceSites = true;
  if (!RunGame(dir, input, frames, seed, true, 0)) return 1;
  const std::vector<Sample>& samples = Bench().samples;
  size_t from = 0, to = 0;
  WarmRange(samples, from, to);
  std::printf("warm frames that allocated (frame: allocations):");
  for (size_t i = from; i < to; ++i) {
    if (samples[i].allocations > 0) std::printf(" %zu:%ld%s", i, samples[i].allocations, samples[i].fury ? "f" : "");
  }
  std::printf("\n");
  const std::string raw = (dir / "sites.txt").string();
  std::FILE* out = std::fopen(raw.c_str(), "w");
  if (!out) return 1;
  bench::PrintAllocationSites(out, top);
  std::fclose(out);
  std::ifstream in(raw);
  std::string line;
  while (std::getline(in, line)) {
    char file[512];
    unsigned long offset = 0;
    if (std::sscanf(line.c_str(), "  %511s 0x%lx", file, &offset) != 2 || file[0] == '?') {
      std::printf("%s\n", line.c_str());
      continue;
    }
    char command[768];
    std::snprintf(command, sizeof command, "addr2line -f -C -i -p -e '%s' 0x%lx 2>/dev/null", file, offset);
    std::string where;
    if (std::FILE* pipe = ::popen(command, "r")) {
      char buffer[1024];
      while (std::fgets(buffer, sizeof buffer, pipe)) where += buffer;
      ::pclose(pipe);
    }
    while (!where.empty() && where.back() == '\n') where.pop_back();
    std::printf("    %s\n", where.empty() || where.rfind("??", 0) == 0 ? line.c_str() + 2 : where.c_str());
  }
  return 0;
}

const char* Verdict(bool ok) { return ok ? "met" : "MISSED"; }

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// The smallest and largest of `v` (0 and 0 when empty).
std::pair<double, double> RangeOf(const std::vector<double>& v) {
  if (v.empty()) return {0.0, 0.0};
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return {*lo, *hi};
}

/// Every frame at the median of the passes (the passes are the same run to the frame).
std::vector<Sample> MedianOfPasses(const std::vector<RunResult>& runs) {
  std::vector<Sample> out = runs[0].samples;
  std::vector<double> v(runs.size());
  auto median = [&](size_t i, double Sample::*field) {
    for (size_t p = 0; p < runs.size(); ++p) v[p] = runs[p].samples[i].*field;
    return MedianOf(v);
  };
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].simulation = median(i, &Sample::simulation);
    out[i].physics = median(i, &Sample::physics);
    out[i].drawing = median(i, &Sample::drawing);
    out[i].wall = median(i, &Sample::wall);
  }
  return out;
}

/// The machine's load average over the last minute, or -1.
double LoadAverage() {
  double load[1] = {-1.0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

}  // namespace
}  // namespace grondel

int main(int argc, char** argv) {
  using namespace grondel;
  long frames = 3600;
  unsigned long seed = 7;
  bool noFloor = false;
  bool smoke = false;
  CLI::App cli{"bench_run: the game's frame, start-up and memory figures beside its floor"};
  cli.add_option("--frames", frames, "frames of each run (default 3600: a minute of play)")->check(CLI::Range(900L, 1000000L));
  cli.add_option("--seed", seed, "seed of the runs");
  cli.add_flag("--no-floor", noFloor, "leave out the floor program");
  int passes = 3;
  cli.add_option("--passes", passes, "drawn runs of the same seed, each followed by a run of the floor (default 3)")
      ->check(CLI::Range(1, 10));
  cli.add_option("--shots", shotsDir, "write a screenshot of the drawn run every 300 frames into this directory");
  int sites = 0;
  cli.add_option("--allocation-sites", sites,
                 "instead of the figures: where the warm run's heap allocations come from (the N busiest call stacks)")
      ->check(CLI::Range(1, 4096));
  cli.add_flag("--smoke", smoke, "a short run that only shows the benchmark works: 900 frames, one pass");
  CLI11_PARSE(cli, argc, argv);
  long floorFrames = 600;
  if (smoke) {
    frames = 900;
    passes = 1;
    floorFrames = 120;
  }

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("grondel-bench-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string input = WriteInput(dir, frames);
  if (sites > 0) {
    const int code = PrintWarmAllocationSites(dir, input, frames, seed, sites);
    std::filesystem::remove_all(dir);
    return code;
  }
#ifndef GRONDEL_FLOOR_PROGRAM
  noFloor = true;
#endif

  // Drawn passes interleaved with the floor's: game, floor, game, floor, ... so that a change in the
  // machine's load falls on both sides alike. The floor draws the load of the game's busiest stretch (the
  // first pass's; every pass is the same run to the frame). Then the game once with --no-draw.
  const double loadBefore = LoadAverage();
  const auto t0 = Clock::now();
  std::vector<RunResult> drawnRuns;
  std::vector<FloorResult> floors;  // floors[i] ran after drawnRuns[i]
  size_t from = 0, to = 0, busy = 0;
  bool fury = false;
  FloorLoad load;
  for (int pass = 0; pass < passes; ++pass) {
    RunResult run = RunInChild(dir, input, frames, seed, true, pass);
    if (!run.ok()) {
      std::filesystem::remove_all(dir);
      std::fprintf(stderr, "bench_run: drawn pass %d failed\n", pass + 1);
      return 1;
    }
    if (pass == 0) {
      WarmRange(run.samples, from, to);
      if (to - from < static_cast<size_t>(BUSIEST_FRAMES)) {
        std::filesystem::remove_all(dir);
        std::fprintf(stderr, "bench_run: the run was too short to measure (%zu warm frames)\n", to - from);
        return 1;
      }
      busy = BusiestStart(run.samples, from, to, fury);
      load = LoadOf(run.samples, busy, busy + static_cast<size_t>(BUSIEST_FRAMES));
    } else if (run.samples.size() != drawnRuns[0].samples.size() ||
               run.h.interactiveFrame != drawnRuns[0].h.interactiveFrame) {
      std::fprintf(stderr, "bench_run: pass %d differs from the first (%zu frames); left out\n", pass + 1,
                   run.samples.size());
      continue;
    }
    drawnRuns.push_back(std::move(run));
    if (!noFloor) floors.push_back(RunFloor(floorFrames, load, pass > 0));
  }
  const double drawnSeconds = Millis(Clock::now() - t0) / 1000.0 / static_cast<double>(passes);
  const RunResult undrawnRun = RunInChild(dir, input, frames, seed, false, 0);
  const double loadAfter = LoadAverage();
  std::filesystem::remove_all(dir);
  if (!undrawnRun.ok()) {
    std::fprintf(stderr, "bench_run: the --no-draw run failed\n");
    return 1;
  }

  const std::vector<Sample> drawn = MedianOfPasses(drawnRuns);
  const std::vector<Sample>& first = drawnRuns[0].samples;  // allocations and counts: the same in every pass
  std::vector<double> startups, firstPictures, mainDrawn, peaks, busyFull;
  for (const RunResult& r : drawnRuns) {
    startups.push_back(r.h.startupMs);
    firstPictures.push_back(r.h.firstPictureMs);
    mainDrawn.push_back(r.h.mainDrawnMs);
    peaks.push_back(static_cast<double>(r.h.peakKb) / 1024.0);
    busyFull.push_back(FiguresOf(r.samples, busy, busy + static_cast<size_t>(BUSIEST_FRAMES)).full.median);
  }
  const std::vector<Sample>& undrawn = undrawnRun.samples;

  long warmAllocations = 0, framesAllocating = 0, maxAllocations = 0;
  int maxBodies = 0;
  for (size_t i = from; i < to; ++i) {
    warmAllocations += first[i].allocations;
    framesAllocating += first[i].allocations > 0 ? 1 : 0;
    maxAllocations = std::max(maxAllocations, first[i].allocations);
    maxBodies = std::max(maxBodies, first[i].bodies);
  }
  size_t nfrom = 0, nto = 0;
  WarmRange(undrawn, nfrom, nto);
  double undrawnWall = 0.0;
  for (size_t i = nfrom; i < nto; ++i) undrawnWall += undrawn[i].wall;
  const double fps = undrawnWall > 0.0 ? static_cast<double>(nto - nfrom) * 1000.0 / undrawnWall : 0.0;
  long undrawnAllocations = 0;
  for (size_t i = nfrom; i < nto; ++i) undrawnAllocations += undrawn[i].allocations;

  std::printf("bench_run: seed %lu, %ld frames at 1/60 s, 1280 x 720, headless; %zu drawn passes (%.1f s each, with\n"
              "the floor's), each frame at the median of the passes; load average %.1f before, %.1f after\n",
              seed, frames, drawnRuns.size(), drawnSeconds, loadBefore, loadAfter);
  const Figures warm = FiguresOf(drawn, from, to);
  const Figures busiest = FiguresOf(drawn, busy, busy + static_cast<size_t>(BUSIEST_FRAMES));
  PrintFigures("warm run, drawn", warm, true);
  char title[200];
  std::snprintf(title, sizeof title, "busiest 2 s, drawn: frames %zu-%zu, %s, up to %d bodies", busy,
                busy + static_cast<size_t>(BUSIEST_FRAMES) - 1, fury ? "fury under way" : "no fury (most bodies)",
                maxBodies);
  PrintFigures(title, busiest, true);
  std::printf("  its load (median): %d sprites (%d px across on average), %d meshes (%d vertices), %d bodies, %d texts,\n"
              "  %d full-screen colour passes\n",
              load.sprites, load.spriteSide, load.meshes, load.meshVertices, load.bodies, load.texts, load.screenPasses);
  const Figures warmUndrawn = FiguresOf(undrawn, nfrom, nto);
  PrintFigures("warm run, --no-draw", warmUndrawn, false);
  const double allocationsPerFrame = static_cast<double>(warmAllocations) / static_cast<double>(to - from);
  std::printf("heap allocations per warm frame: %.3f (%ld frames of %zu allocated, at most %ld in one); --no-draw %.3f\n",
              allocationsPerFrame, framesAllocating, to - from, maxAllocations,
              static_cast<double>(undrawnAllocations) / static_cast<double>(std::max<size_t>(1, nto - nfrom)));
  const double startupMs = MedianOf(startups);
  const auto [startupLo, startupHi] = RangeOf(startups);
  const auto [pictureLo, pictureHi] = RangeOf(firstPictures);
  const long startupFrame = drawnRuns[0].h.startupFrame;
  std::printf("first picture of the loading screen (end of frame 0): %.1f ms (%.1f-%.1f)\n", MedianOf(firstPictures),
              pictureLo, pictureHi);
  std::printf("first drawn frame of \"Main\": %.1f ms (frame %ld)\n", MedianOf(mainDrawn), drawnRuns[0].h.mainDrawnFrame);
  std::printf("start-up to the first drawn frame of \"Main\" that takes a tap on Play: %.1f ms (%.1f-%.1f; frame %ld)\n",
              startupMs, startupLo, startupHi, startupFrame);
  if (startupFrame > 0 && static_cast<size_t>(startupFrame) < drawn.size()) {
    // Where the start-up went: the program's set-up and its first frame, the frame that waited longest
    // (for the art and sounds, or for the reading of "Main"), and the drawing of every frame until then.
    double longest = 0.0, drawing = 0.0;
    long longestFrame = 0;
    for (long f = 1; f <= startupFrame; ++f) {
      const Sample& s = drawn[static_cast<size_t>(f)];
      if (s.wall > longest) longest = s.wall, longestFrame = f;
      drawing += s.drawing;
    }
    std::printf("  of which: set-up and frame 0 %.1f ms, frame %ld %.1f ms (the longest), the last frame %.1f ms,\n"
                "  drawing frames 1-%ld %.1f ms\n",
                drawn[0].wall, longestFrame, longest, drawn[static_cast<size_t>(startupFrame)].wall, startupFrame,
                drawing);
  }
  const auto [peakLo, peakHi] = RangeOf(peaks);
  const double peakMb = MedianOf(peaks);
  std::printf("peak memory (resident): %.1f MB (%.1f-%.1f)\n", peakMb, peakLo, peakHi);
  std::printf("frames per second with --no-draw: %.0f\n", fps);

  // The floor's figures, median of its passes; the ratio of the medians, and its spread over the pairs.
  std::vector<double> floorFull, floorPeaks, floorPictures, ratios;
  for (size_t i = 0; i < floors.size(); ++i) {
    if (!floors[i].ok) continue;
    floorFull.push_back(floors[i].full);
    floorPeaks.push_back(static_cast<double>(floors[i].peakKb) / 1024.0);
    floorPictures.push_back(floors[i].firstPictureMs);
    ratios.push_back(busyFull[i] / floors[i].full);
  }
  const bool haveFloor = !floorFull.empty();
  if (haveFloor) {
    const auto [fullLo, fullHi] = RangeOf(floorFull);
    std::printf("floor, %zu passes of %ld frames, the load of the busiest 2 s: full frame median %.3f ms (%.3f-%.3f);\n"
                "  first picture %.1f ms, peak memory %.1f MB\n",
                floorFull.size(), floorFrames, MedianOf(floorFull), fullLo, fullHi, MedianOf(floorPictures),
                MedianOf(floorPeaks));
  } else if (!noFloor) {
    std::printf("floor: no pass of the floor program succeeded\n");
  }

  std::printf("\ntargets\n");
  if (haveFloor) {
    const double game = MedianOf(busyFull), floor = MedianOf(floorFull);
    const auto [ratioLo, ratioHi] = RangeOf(ratios);
    std::printf("  full frame (median, busiest) %.3f ms vs floor %.3f ms: %.2f x (passes %.2f-%.2f; target 1.3 x): %s\n",
                game, floor, game / floor, ratioLo, ratioHi, Verdict(game <= 1.3 * floor));
  } else {
    std::printf("  full frame: no floor measured (%s)\n", noFloor ? "--no-floor" : "the floor program failed");
  }
  std::printf("  simulation + physics, busiest, worst 1 %% %.3f ms (target 1 ms): %s\n", busiest.simAndPhysics.worst1,
              Verdict(busiest.simAndPhysics.worst1 < 1.0));
  std::printf("  start-up %.1f ms (target 500 ms): %s\n", startupMs, Verdict(startupMs >= 0 && startupMs < 500.0));
  if (haveFloor) {
    const double own = peakMb - MedianOf(floorPeaks);
    std::printf("  peak memory %.1f MB, the game's own %.1f MB above the floor's %.1f MB (target 40 MB): %s\n", peakMb, own,
                MedianOf(floorPeaks), Verdict(own <= 40.0));
  } else {
    std::printf("  peak memory %.1f MB (no floor to set it against)\n", peakMb);
  }
  std::printf("  --no-draw %.0f frames/s (target 3000): %s\n", fps, Verdict(fps >= 3000.0));
  std::printf("  heap allocations per warm frame %.3f (target 0): %s\n", allocationsPerFrame,
              Verdict(warmAllocations == 0));
  return 0;
}
