// bench_run: the whole game measured the way it is played. It runs the real program in this process
// (App::Main: the loading scene, the art and sounds made behind it, "Main", its menu and a run) headless at
// 1280 × 720 with a seed, lets the automatic player play a run (at perfect skill, through the input layer
// like a person; the fury key B pressed at fixed frames) with the hero in god mode so that one run lasts
// the whole measure, and reports:
//   - per frame: the simulation, the physics and the drawing (median and the worst 1 %), over the warm
//     run and over its busiest two seconds (the fury's burst among debris where there is one, else the
//     two seconds with the most bodies in the physics world);
//   - heap allocations per warm frame (operator new is counted for the whole process);
//   - start-up: from the program's start to the first frame in which a tap on Play would be taken;
//   - peak memory (the resident high-water mark of the drawn run's process);
//   - frames per second of the same run with --no-draw;
//   - beside them, the floor tool (a bare Box2D world and a bare SDL draw of the busiest load) run as a
//     child process in the same run, when the build found it.
// Each run is a child process of its own (forked before it starts), so that each one makes its content
// and measures its memory as the program would.
// With --allocation-sites N it instead plays the drawn run once and prints the N call stacks that
// allocated most in its warm run, with their functions and lines.
// Usage: bench_run [--frames N] [--seed S] [--passes N] [--no-floor] [--shots DIR] [--allocation-sites N]

#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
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
  bool running = false;  // the state of play is Run
  bool fury = false;     // the hero is in his fury or its slowed-down burst
};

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
    if (interactiveFrame < 0 && game && game->GetState() == GameController::State::Menu &&
        SceneManager::ActiveSceneName() == "Main" && App::IsContentReady()) {
      UiSystem* ui = engine.GetSystem<UiSystem>();
      // Laid out again first: the frame's end may have destroyed what the last layout listed.
      if (ui) ui->LayOut();
      if (ui && game->playButton && ui->HitTest({PLAY_X, PLAY_Y}) == game->playButton.Get()) {
        interactiveFrame = frame;
        interactiveMs = Millis(now - start);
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
  long interactiveFrame = -1;
  double interactiveMs = -1.0;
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

/// What one run of the program measured.
struct RunResult {
  bool ok = false;
  long interactiveFrame = -1;
  double interactiveMs = -1.0;
  long peakKb = -1;
  std::vector<Sample> samples;
};

long PeakResidentKb();

/// Runs the program in a child process of its own (the program's content is made once per process, and
/// each run's memory is its own); the child hands its figures back through a file.
RunResult RunInChild(const std::filesystem::path& dir, const std::string& input, long frames, unsigned long seed,
                     bool draw, int pass) {
  const std::string file = (dir / ((draw ? "draw.samples-" : "nodraw.samples-") + std::to_string(pass))).string();
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    RunResult r;
    r.ok = RunGame(dir, input, frames, seed, draw, pass);
    r.interactiveFrame = Bench().interactiveFrame;
    r.interactiveMs = Bench().interactiveMs;
    r.peakKb = PeakResidentKb();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const size_t count = Bench().samples.size();
    bool written = out != nullptr;
    if (out) {
      written = std::fwrite(&r.ok, sizeof r.ok, 1, out) == 1 &&
                std::fwrite(&r.interactiveFrame, sizeof r.interactiveFrame, 1, out) == 1 &&
                std::fwrite(&r.interactiveMs, sizeof r.interactiveMs, 1, out) == 1 &&
                std::fwrite(&r.peakKb, sizeof r.peakKb, 1, out) == 1 && std::fwrite(&count, sizeof count, 1, out) == 1 &&
                std::fwrite(Bench().samples.data(), sizeof(Sample), count, out) == count;
      written = std::fclose(out) == 0 && written;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(r.ok && written ? 0 : 1);
  }
  RunResult r;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return r;
  size_t count = 0;
  bool read = std::fread(&r.ok, sizeof r.ok, 1, in) == 1 &&
              std::fread(&r.interactiveFrame, sizeof r.interactiveFrame, 1, in) == 1 &&
              std::fread(&r.interactiveMs, sizeof r.interactiveMs, 1, in) == 1 &&
              std::fread(&r.peakKb, sizeof r.peakKb, 1, in) == 1 && std::fread(&count, sizeof count, 1, in) == 1 &&
              count <= static_cast<size_t>(frames) + 1;
  if (read) {
    r.samples.resize(count);
    read = std::fread(r.samples.data(), sizeof(Sample), count, in) == count;
  }
  std::fclose(in);
  r.ok = r.ok && read;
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

long PeakResidentKb() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(file);
  return kb;
}

/// Runs the floor tool; its median physics and drawing per frame, or false.
bool RunFloor(long frames, double& physics, double& drawing) {
#ifdef GRONDEL_FLOOR_PROGRAM
  const std::string command = std::string("'") + GRONDEL_FLOOR_PROGRAM + "' " + std::to_string(frames) + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, pipe)) {
    std::fputs(line, stdout);
    const char* at = std::strstr(line, "physics ");
    if (at && std::sscanf(at, "physics %lf ms, draw %lf ms", &physics, &drawing) == 2) found = true;
  }
  const int status = ::pclose(pipe);
  return found && status == 0;
#else
  (void)frames;
  (void)physics;
  (void)drawing;
  return false;
#endif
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

int main(int argc, char** argv) {
  using namespace grondel;
  long frames = 3600;
  unsigned long seed = 7;
  bool noFloor = false;
  CLI::App cli{"bench_run: the game's frame, start-up and memory figures"};
  cli.add_option("--frames", frames, "frames of each run (default 3600: a minute of play)")->check(CLI::Range(900L, 1000000L));
  cli.add_option("--seed", seed, "seed of the runs");
  cli.add_flag("--no-floor", noFloor, "leave out the floor tool");
  int passes = 3;
  cli.add_option("--passes", passes, "drawn runs of the same seed; each frame counts at its quickest (default 3)")
      ->check(CLI::Range(1, 10));
  cli.add_option("--shots", shotsDir, "write a screenshot of the drawn run every 300 frames into this directory");
  int sites = 0;
  cli.add_option("--allocation-sites", sites,
                 "instead of the figures: where the warm run's heap allocations come from (the N busiest call stacks)")
      ->check(CLI::Range(1, 4096));
  CLI11_PARSE(cli, argc, argv);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("grondel-bench-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string input = WriteInput(dir, frames);
  if (sites > 0) {
    const int code = PrintWarmAllocationSites(dir, input, frames, seed, sites);
    std::filesystem::remove_all(dir);
    return code;
  }

  // 1. Drawn, `passes` times: start-up, the frames, the memory. 2. Not drawn: the same run, frames per
  // second. The runs are the same to the frame (seed, fixed frame time, content waited for), so a frame
  // counts at its quickest of the passes: a frame that the machine's other work held up in one pass (a
  // shared machine takes the processor away for milliseconds at a time) is not the game's cost.
  const auto t0 = Clock::now();
  std::vector<RunResult> drawnRuns;
  for (int pass = 0; pass < passes; ++pass) {
    drawnRuns.push_back(RunInChild(dir, input, frames, seed, true, pass));
    if (!drawnRuns.back().ok) break;
  }
  const double drawnSeconds = Millis(Clock::now() - t0) / 1000.0 / static_cast<double>(drawnRuns.size());
  const bool drawnOk = drawnRuns.back().ok;
  const RunResult undrawnRun = drawnOk ? RunInChild(dir, input, frames, seed, false, 0) : RunResult{};
  std::filesystem::remove_all(dir);
  if (!drawnOk || !undrawnRun.ok) {
    std::fprintf(stderr, "bench_run: the %s run failed\n", drawnOk ? "--no-draw" : "drawn");
    return 1;
  }
  std::vector<Sample> drawn = drawnRuns[0].samples;
  double startupMs = drawnRuns[0].interactiveMs, startupWorstMs = startupMs;
  long peakKb = drawnRuns[0].peakKb;
  for (size_t p = 1; p < drawnRuns.size(); ++p) {
    const RunResult& r = drawnRuns[p];
    if (r.samples.size() != drawn.size() || r.interactiveFrame != drawnRuns[0].interactiveFrame) {
      std::fprintf(stderr, "bench_run: pass %zu differs from the first (%zu frames); left out\n", p + 1, r.samples.size());
      continue;
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
      drawn[i].simulation = std::min(drawn[i].simulation, r.samples[i].simulation);
      drawn[i].physics = std::min(drawn[i].physics, r.samples[i].physics);
      drawn[i].drawing = std::min(drawn[i].drawing, r.samples[i].drawing);
      drawn[i].wall = std::min(drawn[i].wall, r.samples[i].wall);
    }
    startupMs = std::min(startupMs, r.interactiveMs);
    startupWorstMs = std::max(startupWorstMs, r.interactiveMs);
    peakKb = std::max(peakKb, r.peakKb);
  }
  const std::vector<Sample>& undrawn = undrawnRun.samples;
  const long interactiveFrame = drawnRuns[0].interactiveFrame;

  size_t from = 0, to = 0;
  WarmRange(drawn, from, to);
  if (to - from < static_cast<size_t>(BUSIEST_FRAMES)) {
    std::fprintf(stderr, "bench_run: the run was too short to measure (%zu warm frames)\n", to - from);
    return 1;
  }
  bool fury = false;
  const size_t busy = BusiestStart(drawn, from, to, fury);
  long warmAllocations = 0, framesAllocating = 0, maxAllocations = 0;
  int maxBodies = 0;
  for (size_t i = from; i < to; ++i) {
    warmAllocations += drawn[i].allocations;
    framesAllocating += drawn[i].allocations > 0 ? 1 : 0;
    maxAllocations = std::max(maxAllocations, drawn[i].allocations);
    maxBodies = std::max(maxBodies, drawn[i].bodies);
  }
  size_t nfrom = 0, nto = 0;
  WarmRange(undrawn, nfrom, nto);
  double undrawnWall = 0.0;
  for (size_t i = nfrom; i < nto; ++i) undrawnWall += undrawn[i].wall;
  const double fps = undrawnWall > 0.0 ? static_cast<double>(nto - nfrom) * 1000.0 / undrawnWall : 0.0;
  long undrawnAllocations = 0;
  for (size_t i = nfrom; i < nto; ++i) undrawnAllocations += undrawn[i].allocations;

  std::printf("bench_run: seed %lu, %ld frames at 1/60 s, 1280 x 720, headless; %zu drawn passes (%.1f s each), each\n"
              "frame at its quickest of them\n",
              seed, frames, drawnRuns.size(), drawnSeconds);
  const Figures warm = FiguresOf(drawn, from, to);
  const Figures busiest = FiguresOf(drawn, busy, busy + static_cast<size_t>(BUSIEST_FRAMES));
  PrintFigures("warm run, drawn", warm, true);
  char title[160];
  std::snprintf(title, sizeof title, "busiest 2 s, drawn: frames %zu-%zu, %s, up to %d bodies", busy,
                busy + static_cast<size_t>(BUSIEST_FRAMES) - 1, fury ? "fury under way" : "no fury (most bodies)",
                maxBodies);
  PrintFigures(title, busiest, true);
  const Figures warmUndrawn = FiguresOf(undrawn, nfrom, nto);
  PrintFigures("warm run, --no-draw", warmUndrawn, false);
  std::printf("heap allocations per warm frame: %.3f (%ld frames of %zu allocated, at most %ld in one); --no-draw %.3f\n",
              static_cast<double>(warmAllocations) / static_cast<double>(to - from), framesAllocating, to - from,
              maxAllocations, static_cast<double>(undrawnAllocations) / static_cast<double>(std::max<size_t>(1, nto - nfrom)));
  std::printf("start-up to the first interactive frame of \"Main\": %.1f ms (frame %ld; the slowest pass %.1f ms)\n",
              startupMs, interactiveFrame, startupWorstMs);
  if (interactiveFrame > 0 && static_cast<size_t>(interactiveFrame) < drawn.size()) {
    // Where the start-up went: the program's set-up and its first frame, the frame that waited longest
    // (for the art and sounds, or for the reading of "Main"), and the drawing of every frame until then.
    double longest = 0.0, drawing = 0.0;
    long longestFrame = 0;
    for (long f = 1; f <= interactiveFrame; ++f) {
      const Sample& s = drawn[static_cast<size_t>(f)];
      if (s.wall > longest) longest = s.wall, longestFrame = f;
      drawing += s.drawing;
    }
    std::printf("  of which: set-up and frame 0 %.1f ms, frame %ld %.1f ms (the longest), drawing frames 1-%ld %.1f ms\n",
                drawn[0].wall, longestFrame, longest, interactiveFrame, drawing);
  }
  std::printf("peak memory (resident, the most of the passes): %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
  std::printf("frames per second with --no-draw: %.0f\n", fps);

  double floorPhysics = 0.0, floorDrawing = 0.0;
  const bool haveFloor = !noFloor && RunFloor(600, floorPhysics, floorDrawing);
  std::printf("\ntargets\n");
  if (haveFloor) {
    const double floorFull = floorPhysics + floorDrawing;
    std::printf("  full frame (median, busiest) %.3f ms vs floor %.3f ms: %.2f x (target 1.3 x): %s\n",
                busiest.full.median, floorFull, busiest.full.median / floorFull,
                Verdict(busiest.full.median <= 1.3 * floorFull));
    std::printf("  full frame (median, warm run) %.3f ms: %.2f x the floor\n", warm.full.median,
                warm.full.median / floorFull);
  } else {
    std::printf("  full frame: no floor measured (%s)\n", noFloor ? "--no-floor" : "the floor tool was not built");
  }
  std::printf("  simulation + physics, busiest, worst 1 %% %.3f ms (target 1 ms): %s\n", busiest.simAndPhysics.worst1,
              Verdict(busiest.simAndPhysics.worst1 < 1.0));
  std::printf("  start-up %.1f ms (target 500 ms): %s\n", startupMs, Verdict(startupMs >= 0 && startupMs < 500.0));
  std::printf("  peak memory %.1f MB (target 100 MB): %s\n", static_cast<double>(peakKb) / 1024.0,
              Verdict(peakKb >= 0 && peakKb < 100 * 1024));
  std::printf("  --no-draw %.0f frames/s (target 3000): %s\n", fps, Verdict(fps >= 3000.0));
  std::printf("  heap allocations per warm frame %.3f (target 0): %s\n",
              static_cast<double>(warmAllocations) / static_cast<double>(to - from), Verdict(warmAllocations == 0));
  return 0;
}
