#pragma once

namespace grondel {

/// The clocks of the running engine. Scaled time follows the global time scale; the physics step is
/// fixed in scaled time. During physics steps DeltaTime() is the fixed step.
class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return FIXED_DELTA_TIME; }
  /// Scaled seconds since the engine started (during a physics step: the time of that step).
  static double Now();
  static double UnscaledNow();
  static float TimeScale();
  /// 0 stops scaled time, delayed calls and physics steps.
  static void SetTimeScale(float scale);
  static long FrameCount();
};

/// Application-wide settings that the program's main loop and the drawing layer honour.
class Application {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  /// Caps the rendering resolution (0 = no cap); the window keeps its size, the picture is scaled.
  static void SetResolutionCap(int width, int height);
  static int ResolutionCapWidth();
  static int ResolutionCapHeight();
  /// The window fills the screen (desktops; a headless run only keeps the state).
  static void SetFullscreen(bool on);
  static bool IsFullscreen();
  /// Asks the main loop to end after this frame.
  static void Quit();
  static bool IsQuitRequested();
};

}  // namespace grondel
