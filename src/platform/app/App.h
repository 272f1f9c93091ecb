#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace grondel {

class Engine;

/// What the command line asked for.
struct AppOptions {
  bool headless = false;
  bool noDraw = false;       // --no-draw: headless, and no picture is drawn (everything else runs)
  bool drawOnlyShots = false;  // --draw-only-shots: headless, and only the frames screenshots are taken of are drawn
  long frames = 0;           // 0: until the game quits
  uint64_t seed = 0;
  bool seedGiven = false;
  float fixedDt = 0.0f;      // 0: measured frame time (headless runs default to 1/60 s)
  std::string dataDir;       // persistent data directory; empty: the platform's
  std::string scene;         // first scene; empty: the game's default
};

/// A part of the engine layer that plugs into the program: its command-line options, its systems, and
/// optionally a job that runs instead of the game (writing audio files, say).
class AppModule {
 public:
  virtual ~AppModule() = default;
  /// Lower first: input before physics before drawing before audio.
  virtual int Order() const { return 0; }
  virtual void AddOptions(CLI::App& /*cli*/, AppOptions& /*options*/) {}
  /// Returns true when it handled the run on its own; `exitCode` is then the program's result.
  virtual bool RunInsteadOfGame(const AppOptions& /*options*/, int& /*exitCode*/) { return false; }
  /// Adds systems to the engine before the first scene loads.
  virtual void Install(Engine& /*engine*/, const AppOptions& /*options*/) {}
  /// Content that takes a while to make (art, sounds), without touching the engine: for the program's
  /// own first scene it runs on a worker thread while that scene already shows; before a scene named on
  /// the command line it runs at once. Throws DataError for broken recipes.
  virtual void Prepare(const AppOptions& /*options*/) {}
  /// Prepare in pieces, for a program without threads (the web page), where the preparation runs on the
  /// main thread between frames: each call makes one piece and returns how much of the module's
  /// preparation is done (0 to 1); 1 ends it. The default makes it all in one piece.
  virtual float PrepareStep(const AppOptions& options) {
    Prepare(options);
    return 1.0f;
  }
  /// Its share of the preparation, for the progress (any scale; modules that prepare nothing give 0).
  virtual float PrepareShare() const { return 0.0f; }
  /// On the main thread once every module has prepared, in module order: registers what was made.
  virtual void Publish(Engine& /*engine*/, const AppOptions& /*options*/) {}
  /// Content the first scenes do without (the music of a run), made once the rest is published: on a
  /// worker thread while the game runs, or between the frames of the web page; all at once in a run with a
  /// fixed frame time and before a scene named on the command line. Each call makes one piece, small
  /// enough not to hold a frame up, and returns true once nothing is left. It must not touch the engine.
  virtual bool PrepareLaterStep(const AppOptions& /*options*/) { return true; }
  /// On the main thread after each frame while later content is made, and once after its last piece:
  /// registers what is made since the last call. Made all at once, it is handed over just before the
  /// modules' Publish, so that nothing published waits for it.
  virtual void PublishLater(Engine& /*engine*/, const AppOptions& /*options*/) {}
  /// After each frame (screenshots, recording); false ends the run.
  virtual bool AfterFrame(Engine& /*engine*/, const AppOptions& /*options*/, long /*frame*/) { return true; }
  /// True while this module paces the frames itself (a present that waits for the display's refresh, or
  /// sleeps until it is due): the program then does not sleep between frames.
  virtual bool PacesFrames() const { return false; }
  /// Before the engine goes away.
  virtual void Shutdown() {}

  static void Register(AppModule* module);
  static const std::vector<AppModule*>& All();
};

/// The program: parses the command line, sets up the engine and its systems, loads the first scene and
/// runs frames until the game quits or the frame count is reached.
class App {
 public:
  /// Returns the process exit code: 0; 1 for bad arguments or an output that could not be written; 2 for
  /// broken designer data; 128 + the signal number when SIGINT or SIGTERM stopped the run (cleanly, at
  /// the end of a frame).
  static int Main(int argc, char** argv, const std::string& defaultScene);

  /// The content of every module is prepared and published. True outside the program (tests). In a run
  /// with a fixed frame time it waits for the preparation, so that the run does not depend on the clock.
  static bool IsContentReady();
  /// 0 to 1: the share of the preparation done.
  static float ContentProgress();
  /// A run with a fixed frame time: work in the background is waited for where the game needs it, so
  /// that what happens in which frame does not depend on the machine's speed.
  static bool IsReproducible();
  /// A module could not write an output the command line asked for: the program exits 1 at the end.
  static void ReportOutputFailure();
};

}  // namespace grondel
