#include "platform/app/App.h"

#include <CLI/CLI.hpp>

#include <SDL.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

namespace grondel {
namespace {

std::vector<AppModule*>& Modules() {
  static std::vector<AppModule*> modules;
  return modules;
}

/// Layer names from data/layers.json: {"layers": ["Default", "Player", ...]}.
void LoadLayerNames() {
  const std::string path = DataPath("layers.json");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  const Json j = ReadJsonFile(path);
  auto it = j.find("layers");
  if (!j.is_object() || it == j.end() || !it->is_array() || it->size() > Layers::COUNT) {
    throw DataError(path, "/layers", "expected an array of at most 32 layer names");
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string()) throw DataError(path, "/layers/" + std::to_string(i), "expected a layer name");
    names.push_back((*it)[i].get<std::string>());
  }
  Layers::SetNames(names);
}

/// The content being prepared behind the first scene, and whether it has been published.
struct ContentJob {
  std::thread worker;
  std::atomic<float> progress{1.0f};
  std::atomic<bool> prepared{true};
  std::exception_ptr error;
  bool published = true;
  bool waitForIt = false;  // runs with a fixed frame time wait instead of polling
  bool sliced = false;     // no worker thread (the web page): made piece by piece on the main thread
  size_t module = 0;       // sliced: the module being prepared, and the share of the modules before it
  float shareDone = 0.0f;
  Engine* engine = nullptr;
  const AppOptions* options = nullptr;
  // What is made after the publish (AppModule::PrepareLaterStep).
  bool later = false;                  // being made, and not all published yet
  std::thread laterWorker;
  std::atomic<bool> laterMade{false};  // every piece made (or an error kept)
  std::atomic<bool> stopLater{false};  // the run ends: the worker stops after its piece
  size_t laterModule = 0;
  std::exception_ptr laterError;
};

ContentJob& Content() {
  static ContentJob job;
  return job;
}

void PrepareAll(const AppOptions& options, std::atomic<float>& progress) {
  float total = 0.0f, done = 0.0f;
  for (AppModule* m : Modules()) total += m->PrepareShare();
  for (AppModule* m : Modules()) {
    m->Prepare(options);
    done += m->PrepareShare();
    progress = total > 0.0f ? done / total : 1.0f;
  }
}

/// Without a worker thread: prepares pieces of the content on the main thread, at least one, and more
/// while another as long as the last one still fits in `budget`; all of it when `budget` is zero.
void PrepareSlice(std::chrono::duration<double> budget) {
  ContentJob& job = Content();
  if (!job.sliced || job.prepared) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  float total = 0.0f;
  for (AppModule* m : Modules()) total += m->PrepareShare();
  try {
    while (job.module < Modules().size()) {
      AppModule* m = Modules()[job.module];
      const auto pieceStart = Clock::now();
      const float done = std::clamp(m->PrepareStep(*job.options), 0.0f, 1.0f);
      const auto now = Clock::now();
      if (done >= 1.0f) {
        job.shareDone += m->PrepareShare();
        ++job.module;
      }
      const float share = job.shareDone + (done < 1.0f ? done * m->PrepareShare() : 0.0f);
      job.progress = total > 0.0f ? std::min(share / total, 1.0f) : 1.0f;
      if (budget.count() > 0.0 && (now - start) + (now - pieceStart) > budget) break;
    }
  } catch (...) {
    job.error = std::current_exception();
    job.module = Modules().size();
  }
  if (job.module >= Modules().size()) {
    job.progress = 1.0f;
    job.prepared = true;
  }
}

/// The later content's pieces, module by module, until all are made, the run stops or `budget` is spent
/// (at least one piece; zero: no limit). True once all are made.
bool MakeLater(std::chrono::duration<double> budget) {
  ContentJob& job = Content();
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  while (job.laterModule < Modules().size() && !job.stopLater) {
    const auto pieceStart = Clock::now();
    if (Modules()[job.laterModule]->PrepareLaterStep(*job.options)) ++job.laterModule;
    const auto now = Clock::now();
    if (budget.count() > 0.0 && (now - start) + (now - pieceStart) > budget) break;
  }
  return job.laterModule >= Modules().size();
}

/// Hands what the later content made so far to the modules (main thread); the last time once all is
/// made. Rethrows a DataError of its making.
void PublishLater() {
  ContentJob& job = Content();
  if (!job.later) return;
  const bool last = job.laterMade;
  if (last) {
    if (job.laterWorker.joinable()) job.laterWorker.join();
    job.later = false;
    if (job.laterError) std::rethrow_exception(job.laterError);
  }
  for (AppModule* m : Modules()) m->PublishLater(*job.engine, *job.options);
}

/// After the publish: the later content starts, made at once when `atOnce`, else behind the game.
void StartLater(bool atOnce) {
  ContentJob& job = Content();
  job.later = true;
  job.laterModule = 0;
  job.stopLater = false;
  job.laterError = nullptr;
  job.laterMade = false;
  if (atOnce) {
    MakeLater(std::chrono::duration<double>::zero());
    job.laterMade = true;
    PublishLater();
  } else if (!job.sliced) {
    job.laterWorker = std::thread([&job] {
      try {
        MakeLater(std::chrono::duration<double>::zero());
      } catch (...) {
        job.laterError = std::current_exception();
      }
      job.laterMade = true;
    });
  }
}

/// Publishes the prepared content once (main thread); rethrows a preparation's DataError. The later
/// content starts then, or is made first when `wait`.
void PublishContent(bool wait) {
  ContentJob& job = Content();
  if (job.published) return;
  if (wait) PrepareSlice(std::chrono::duration<double>::zero());
  if (!wait && !job.prepared) return;
  if (job.worker.joinable()) job.worker.join();
  job.published = true;
  if (job.error) std::rethrow_exception(job.error);
  // Made at once, the later content is handed over with the rest: nothing published waits for it.
  if (wait) StartLater(true);
  for (AppModule* m : Modules()) m->Publish(*job.engine, *job.options);
  if (!wait) StartLater(false);
}

#ifdef __EMSCRIPTEN__
/// Without a worker thread: pieces of the later content for at most `budget` after a frame.
void MakeLaterSlice(std::chrono::duration<double> budget) {
  ContentJob& job = Content();
  if (!job.sliced || !job.later || job.laterMade) return;
  try {
    if (MakeLater(budget)) job.laterMade = true;
  } catch (...) {
    job.laterError = std::current_exception();
    job.laterMade = true;
  }
}
#endif

/// The signal that asked the run to stop (SIGINT, SIGTERM), or 0.
volatile std::sig_atomic_t stopSignal = 0;
/// Set when an output the command line asked for (a screenshot, a recording) could not be written.
bool outputFailed = false;

void OnStopSignal(int signal) {
  stopSignal = signal;
  // A second Ctrl-C ends the program at once, should the clean stop itself hang.
  std::signal(signal, SIG_DFL);
}

/// Ctrl-C and SIGTERM end every run, headless or windowed, at the end of the current frame. (SDL is told
/// to leave them alone before it starts: it would turn them into a quit event that only a windowed run
/// reads.)
void CatchStopSignals() {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

/// A whole decimal number from 0 to `max`, digits only (no sign, no spaces, no exponent).
CLI::Validator WholeNumber(uint64_t max) {
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || at != end) {
          return "expected a whole number of 0 or more, got \"" + text + "\"";
        }
        if (error == std::errc::result_out_of_range || value > max) {
          return "expected a whole number of at most " + std::to_string(max) + ", got " + text;
        }
        return {};
      },
      "N");
}

/// Every option that takes a value was given a non-empty one: an empty path or scene name would act as if
/// the option were absent.
std::string FindEmptyValue(const CLI::App& cli) {
  for (const CLI::Option* option : cli.get_options()) {
    if (option->count() == 0 || option->get_type_size() == 0) continue;  // absent, or a flag
    for (const std::string& value : option->results()) {
      if (value.empty()) return option->get_name() + ": expected a value, got an empty one";
    }
  }
  return {};
}

/// The persistent data directory exists (made if missing) and files can be written into it.
bool UsableDataDirectory(const std::string& directory) {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    Log::Error("--data-dir: \"", directory, "\" is not a directory and cannot be made one");
    return false;
  }
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    Log::Error("--data-dir: cannot write into \"", directory, "\"");
    return false;
  }
  return true;
}

/// One frame of the program and what follows it; false when the run is over.
bool RunFrame(Engine& engine, const AppOptions& options, long frame, float dt) {
  engine.Frame(dt);
  PublishContent(false);
  PublishLater();
  bool goOn = true;
  for (AppModule* m : Modules()) goOn = m->AfterFrame(engine, options, frame) && goOn;
  // Said once the first frame is done (the content of a fixed-time run is ready by then): from here on a
  // stop signal ends the run at the end of the frame it arrives in.
  if (frame == 0) Log::Info("app: the frame loop runs");
  return goOn && !Application::IsQuitRequested() && stopSignal == 0;
}

/// A run that ends early (frame count, quit, an error) does not leave the preparation behind.
void EndContent() {
  ContentJob& content = Content();
  if (content.worker.joinable()) content.worker.join();
  content.stopLater = true;
  if (content.laterWorker.joinable()) content.laterWorker.join();
  content.later = false;
  content.laterMade = false;
  content.laterModule = 0;
  content.laterError = nullptr;
  content.progress = 1.0f;
  content.prepared = true;
  content.published = true;
  content.sliced = false;
  content.module = 0;
  content.shareDone = 0.0f;
  content.error = nullptr;
  content.waitForIt = false;
  content.engine = nullptr;
  content.options = nullptr;
}

/// The modules' shutdown, and the program's exit code from the run's `result`.
int ShutDown(int result) {
  for (AppModule* m : Modules()) m->Shutdown();
  if (stopSignal != 0) {
    Log::Info("stopped by signal ", static_cast<int>(stopSignal));
    // The shell's convention for a program ended by a signal, so that a script sees it was cut short.
    if (result == 0) result = 128 + stopSignal;
  }
  if (outputFailed && result == 0) result = 1;
  return result;
}

#ifdef __EMSCRIPTEN__
constexpr bool WITHOUT_THREADS = true;

/// The page shows that the game has ended, and a test reads the code (web/page.js).
EM_JS(void, TellThePageTheGameEnded, (int code), {
  if (Module.onGameEnded) Module.onGameEnded(code);
});

/// The run in the page: the browser calls a frame at each of its animation frames.
struct BrowserRun {
  std::unique_ptr<Engine> engine;
  AppOptions options;
  long frame = 0;
  double last = 0.0;  // ms, the page's clock
  /// The page asked for a hold: the frame that sees the application pause runs, then the loop stops.
  bool holdAfterFrame = false;
  bool held = false;
};

BrowserRun browserRun;

/// Time each animation frame gives the content being made, beside the frame itself: together they fill
/// most of two refreshes of a 60 Hz display, so the loading screen keeps moving at 30 frames a second,
/// and no frame holds the page much longer than its longest piece of work.
constexpr std::chrono::milliseconds PREPARATION_BUDGET{26};
/// What the later content gets beside each frame: the menu it is made behind keeps its 60 frames a second
/// on a phone.
constexpr std::chrono::milliseconds LATER_BUDGET{4};

void BrowserFrame() {
  BrowserRun& run = browserRun;
  int result = 0;
  bool goOn = true;
  try {
    const double now = emscripten_get_now();
    float dt = run.options.fixedDt;
    if (dt <= 0.0f) dt = std::clamp(static_cast<float>((now - run.last) / 1000.0), 0.0f, 0.1f);
    run.last = now;
    goOn = RunFrame(*run.engine, run.options, run.frame, dt);
    ++run.frame;
    if (run.options.frames != 0 && run.frame >= run.options.frames) goOn = false;
    // After the frame, and not after the first (the loading screen's set-up): the picture comes first.
    if (goOn && run.frame > 1) PrepareSlice(PREPARATION_BUDGET);
    if (goOn) MakeLaterSlice(LATER_BUDGET);
    if (goOn && run.holdAfterFrame) {
      run.holdAfterFrame = false;
      run.held = true;
      emscripten_pause_main_loop();
    }
  } catch (const DataError& e) {
    Log::Error(e.what());
    result = 2;
    goOn = false;
  }
  if (goOn) return;
  emscripten_cancel_main_loop();
  EndContent();
  run.engine.reset();
  TellThePageTheGameEnded(ShutDown(result));
}

/// Hands the run to the browser, which calls its frames from its next animation frame on; the program's
/// main function then returns at once.
void RunInBrowser(std::unique_ptr<Engine> engine, const AppOptions& options) {
  browserRun.engine = std::move(engine);
  browserRun.options = options;
  browserRun.frame = 0;
  browserRun.last = emscripten_get_now();
  Content().options = &browserRun.options;
  emscripten_set_main_loop(BrowserFrame, 0, 0);
}
#else
constexpr bool WITHOUT_THREADS = false;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page tells the game (web/page.js calls these through Module._grondel_...).
extern "C" {

/// Holds the game while the page covers it (the phone turned to portrait): one more frame runs, in which
/// the game hears the application pause (a run then shows its pause), and the frames stop until the hold
/// ends. The end of the hold resumes the application, which leaves a paused run paused until a touch.
EMSCRIPTEN_KEEPALIVE void grondel_hold(int hold) {
  BrowserRun& run = browserRun;
  if (!run.engine) return;
  InputSystem& input = run.engine->System<InputSystem>();
  if (hold != 0) {
    if (run.held || run.holdAfterFrame) return;
    input.Queue(InputEvent::Pause());
    run.holdAfterFrame = true;
    return;
  }
  if (run.holdAfterFrame) {
    run.holdAfterFrame = false;
  } else if (run.held) {
    run.held = false;
    run.last = emscripten_get_now();  // the time held is no game time
    emscripten_resume_main_loop();
  } else {
    return;
  }
  input.Queue(InputEvent::Resume());
}

/// The browser's back (a phone's back gesture or key): the game takes it as the Escape key, as a phone's
/// back key arrives, pressed and released in the next frame.
EMSCRIPTEN_KEEPALIVE void grondel_back() {
  if (!browserRun.engine) return;
  InputSystem& input = browserRun.engine->System<InputSystem>();
  input.Queue(InputEvent::KeyDown(Key::Escape));
  input.Queue(InputEvent::KeyUp(Key::Escape));
}

/// Touches the game has read so far (the page times each touch from its event to the frame that read it).
EMSCRIPTEN_KEEPALIVE long grondel_touches_begun() {
  return browserRun.engine ? browserRun.engine->System<InputSystem>().TouchesBegun() : 0;
}

}  // extern "C"
#endif

bool App::IsContentReady() {
  PublishContent(Content().waitForIt);
  return Content().published;
}

float App::ContentProgress() { return Content().progress; }

bool App::IsReproducible() { return Content().waitForIt; }

void App::ReportOutputFailure() { outputFailed = true; }

void AppModule::Register(AppModule* module) {
  auto& modules = Modules();
  modules.push_back(module);
  std::stable_sort(modules.begin(), modules.end(),
                   [](const AppModule* a, const AppModule* b) { return a->Order() < b->Order(); });
}

const std::vector<AppModule*>& AppModule::All() { return Modules(); }

int App::Main(int argc, char** argv, const std::string& defaultScene) {
#if defined(__GLIBC__)
  // Blocks of 128 KB and more always get pages of their own, given back when freed. Left to itself the C
  // library raises that bound to the largest block freed so far: after the content's making (sample
  // buffers of megabytes, freed) the next such blocks would come from the heap, whose freed pages it
  // keeps, and the program would hold ten megabytes more for good.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Setting that bound also stops the C library from raising the one for giving back the top of its heap:
  // the drawing driver frees and takes again a few hundred KB there every frame, which at the default
  // 128 KB would go back to the system and be faulted in again two or three times a frame.
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
  AppOptions options;
  CLI::App cli{"Grondel: a sword-swinging runner"};
  cli.add_flag("--headless", options.headless, "run without a window or sound device");
  cli.add_flag("--no-draw", options.noDraw,
               "run headless without drawing the picture (simulation, physics, sound clocks and UI still run)");
  cli.add_flag("--draw-only-shots", options.drawOnlyShots,
               "run headless and draw only the frames that --screenshot or --screenshot-every writes (and "
               "the last frame of a run that quits)")
      ->excludes("--no-draw");
  cli.add_option("--frames", options.frames, "stop after this many frames (0: run until the game quits)")
      ->check(WholeNumber(std::numeric_limits<long>::max()));
  cli.add_option("--seed", options.seed, "seed of the random source, for reproducible runs")
      ->check(WholeNumber(std::numeric_limits<uint64_t>::max()));
  cli.add_option("--fixed-dt", options.fixedDt, "fixed frame time in seconds (headless default 1/60)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // A range check alone lets "nan" through: every comparison with it is false.
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 1.0) {
              return "expected a number of seconds from 0 to 1, got \"" + text + "\"";
            }
            return {};
          },
          "SECONDS"));
  cli.add_option("--data-dir", options.dataDir, "directory for the save file instead of the platform's");
  cli.add_option("--scene", options.scene, "scene to start with");
  for (AppModule* m : Modules()) m->AddOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    return code == 0 ? 0 : 1;
  }
  if (const std::string problem = FindEmptyValue(cli); !problem.empty()) {
    Log::Error(problem);
    return 1;
  }
  options.seedGiven = cli.count("--seed") > 0;
  if (options.noDraw || options.drawOnlyShots) options.headless = true;
  if (options.headless && options.fixedDt <= 0.0f) options.fixedDt = 1.0f / 60.0f;
  if (options.scene.empty()) options.scene = defaultScene;

  // Before any module opens a device: an early return after that would skip their shutdown.
  if (!options.dataDir.empty()) {
    Files::SetPersistentDataPath(options.dataDir);
    if (!UsableDataDirectory(options.dataDir)) return 1;
  }

  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (AppModule* m : Modules()) {
    int exitCode = 0;
    if (m->RunInsteadOfGame(options, exitCode)) return exitCode;
  }

  const uint64_t seed = options.seedGiven
                            ? options.seed
                            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);

  outputFailed = false;
  CatchStopSignals();
  int result = 0;
  {
    // On the heap: in the web page the engine outlives this function, and the browser runs the frames.
    auto ownedEngine = std::make_unique<Engine>();
    Engine& engine = *ownedEngine;
    try {
      LoadLayerNames();
      for (AppModule* m : Modules()) m->Install(engine, options);
      // The program's own first scene (the loading screen) shows while the content is made behind it;
      // a scene asked for by name gets its content first.
      ContentJob& content = Content();
      content.engine = &engine;
      content.options = &options;
      content.waitForIt = options.fixedDt > 0.0f;
      content.published = false;
      if (WITHOUT_THREADS) {
        content.prepared = false;
        content.progress = 0.0f;
        content.sliced = true;
        if (options.scene != defaultScene) PublishContent(true);
      } else if (options.scene == defaultScene) {
        content.prepared = false;
        content.progress = 0.0f;
        content.worker = std::thread([&content, &options] {
          try {
            PrepareAll(options, content.progress);
          } catch (...) {
            content.error = std::current_exception();
          }
          content.prepared = true;
        });
      } else {
        PrepareAll(options, content.progress);
        PublishContent(true);
      }
      engine.Scenes().LoadNow(options.scene);
#ifdef __EMSCRIPTEN__
      RunInBrowser(std::move(ownedEngine), options);
      return 0;
#endif

      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      auto nextFrame = last;
      for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        float dt = options.fixedDt;
        const auto now = Clock::now();
        if (dt <= 0.0f) {
          dt = std::chrono::duration<float>(now - last).count();
          dt = std::clamp(dt, 0.0f, 0.1f);
        }
        last = now;
        if (!RunFrame(engine, options, frame, dt)) break;
        // Pace windowed runs at the target frame rate, unless a module paces them at its present;
        // headless runs go as fast as they can.
        const int fps = Application::TargetFrameRate();
        const bool paced = std::any_of(Modules().begin(), Modules().end(), [](const AppModule* m) { return m->PacesFrames(); });
        if (paced) {
          nextFrame = Clock::now();
        } else if (!options.headless && fps > 0) {
          nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
          const auto after = Clock::now();
          if (nextFrame > after) {
            std::this_thread::sleep_until(nextFrame);
          } else if (after - nextFrame > std::chrono::milliseconds(100)) {
            nextFrame = after;
          }
        }
      }
      // A quit (the window's close button, the game's own) or a stop signal is the player leaving: the
      // game may keep what is in play. A run cut short by its frame count is not.
      if (Application::IsQuitRequested() || stopSignal != 0) engine.SendApplicationQuit();
    } catch (const DataError& e) {
      Log::Error(e.what());
      result = 2;
    }
    EndContent();
  }
  const int code = ShutDown(result);
#ifdef __EMSCRIPTEN__
  TellThePageTheGameEnded(code);  // it ended before its first frame
#endif
  return code;
}

}  // namespace grondel
