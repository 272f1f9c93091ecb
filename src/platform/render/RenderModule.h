#pragma once

#include <memory>
#include <string>

#include "platform/app/App.h"
#include "platform/render/RenderDevice.h"

namespace grondel {

/// Drawing in the program: opens the window (or the headless device), joins the frame, writes screenshots.
///   --fullscreen, --window WxH, --screenshot FILE (after the last frame), --screenshot-every N DIR; with
///   --no-draw the device is open (the rendering resolution follows it) but nothing is drawn; with
///   --draw-only-shots only the frames a screenshot is written of are drawn.
class RenderModule : public AppModule {
 public:
  int Order() const override { return 100; }
  void AddOptions(CLI::App& cli, AppOptions& options) override;
  bool RunInsteadOfGame(const AppOptions& options, int& exitCode) override;
  void Install(Engine& engine, const AppOptions& options) override;
  bool AfterFrame(Engine& engine, const AppOptions& options, long frame) override;
  void Shutdown() override;

  static RenderModule& Instance();
  RenderDevice* Device() const { return device_.get(); }

 private:
  /// Whether a screenshot is written after frame `frame` (0 is the first).
  bool IsShotFrame(const AppOptions& options, long frame) const;

  std::unique_ptr<RenderDevice> device_;
  bool fullscreen_ = false;
  bool noDraw_ = false;
  bool drawOnlyShots_ = false;
  /// Whether the last frame drew a picture (a screenshot of an undrawn frame would show an older one).
  bool lastFrameDrawn_ = false;
  std::string window_;
  std::string screenshot_;
  bool screenshotWritten_ = false;
  std::vector<std::string> screenshotEvery_;
  long everyFrames_ = 0;
  std::string everyDir_;
};

}  // namespace grondel
