#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/app/App.h"
#include "platform/render/RenderDevice.h"

namespace grondel {

/// Drawing in the program: opens the window (or the headless device), joins the frame, writes screenshots.
///   --fullscreen, --window WxH, --screenshot FILE (after the last frame), --screenshot-every N DIR; with
///   --no-draw the device is open (the rendering resolution follows it) but nothing is drawn.
///   --vsync on|off (on by default): a window's present waits for the display's refresh where the driver
///   offers it; where it offers none, or accepts and ignores it (the frames come faster than half the
///   display's period), the present sleeps until it is due instead, at the target frame rate.
///   --print-frame-pacing: at the end, the intervals between frames, the processor time per frame and when
///   the first picture was shown.
class RenderModule : public AppModule {
 public:
  int Order() const override { return 100; }
  void AddOptions(CLI::App& cli, AppOptions& options) override;
  bool RunInsteadOfGame(const AppOptions& options, int& exitCode) override;
  void Install(Engine& engine, const AppOptions& options) override;
  bool AfterFrame(Engine& engine, const AppOptions& options, long frame) override;
  void Shutdown() override;
  /// A window's frames are paced at its present: by the display (vsync) or by the present's sleep.
  bool PacesFrames() const override { return device_ && !device_->IsHeadless(); }

  static RenderModule& Instance();
  RenderDevice* Device() const { return device_.get(); }

 private:
  std::unique_ptr<RenderDevice> device_;
  bool fullscreen_ = false;
  bool noDraw_ = false;
  std::string window_;
  std::string screenshot_;
  bool screenshotWritten_ = false;
  std::vector<std::string> screenshotEvery_;
  long everyFrames_ = 0;
  std::string everyDir_;

  // Frame pacing.
  std::string vsync_ = "on";
  bool presentWaits_ = false;  // vsync is on and the presents have not been seen to skip the wait
  int windowFrames_ = 0;       // frames of the current window of the check, and the short ones in it
  int shortFrames_ = 0;
  bool printPacing_ = false;
  std::vector<float> intervals_;  // milliseconds between frame ends, kept up front
  double lastFrameEnd_ = 0.0;  // seconds of the steady clock
  double sleepPeriod_ = 1.0 / 60.0;  // the last frame's SleepPeriod (the engine is gone at the end)
  double programStart_ = 0.0;  // when the command line was read
  double firstPicture_ = 0.0;  // seconds from then to the end of the first frame (its present in a window)
  double cpuStart_ = 0.0;
  double wallStart_ = 0.0;
  void PrintFramePacing() const;
  /// Seconds between frames when the present sleeps: the target frame rate's, else the display's.
  double SleepPeriod() const;
};

}  // namespace grondel
