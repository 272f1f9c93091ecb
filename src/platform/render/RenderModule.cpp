#include "platform/render/RenderModule.h"

#include <CLI/CLI.hpp>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataRoot.h"
#include "platform/files/FileSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace grondel {
namespace {

/// The processor time the whole process has used (every thread), in seconds.
double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  // from_chars refuses a number too big for int instead of wrapping it (4294967936 is not 640).
  const char* end = text.data() + text.size();
  int w = 0, h = 0;
  const auto first = std::from_chars(text.data(), end, w);
  if (first.ec != std::errc() || first.ptr == end || (*first.ptr != 'x' && *first.ptr != 'X')) return false;
  const auto second = std::from_chars(first.ptr + 1, end, h);
  if (second.ec != std::errc() || second.ptr != end || w < Screen::MIN_SIDE || h < Screen::MIN_SIDE ||
      w > Screen::MAX_SIDE || h > Screen::MAX_SIDE) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

/// Writes a screenshot; a failure makes the program exit non-zero, since the caller asked for the file.
void WriteScreenshot(RenderDevice& device, const std::string& path) {
  if (device.SaveScreenshot(path)) {
    Log::Info("render: wrote ", path);
  } else {
    App::ReportOutputFailure();
  }
}

// The initialiser runs during static initialisation, which registers the module without a call
// from elsewhere. Instance builds its object on first use, so it is ready however the files are
// ordered.
const bool registered = [] {
  AppModule::Register(&RenderModule::Instance());
  return true;
}();

}  // namespace

RenderModule& RenderModule::Instance() {
  static RenderModule module;
  return module;
}

void RenderModule::AddOptions(CLI::App& cli, AppOptions& /*options*/) {
  // The program may run more than once in a process (tests, benchmarks).
  vsync_ = "on";
  presentWaits_ = false;
  windowFrames_ = shortFrames_ = 0;
  printPacing_ = false;
  intervals_.clear();
  programStart_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  cli.add_option("--vsync", vsync_, "wait for the display's refresh at each present in a window: on (default) or off")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_flag("--print-frame-pacing", printPacing_,
               "print, at the end, the intervals between frames and the processor time a frame took");
  cli.add_flag("--fullscreen", fullscreen_, "fill the screen instead of a window");
  cli.add_option("--window", window_, "window size in pixels, WIDTHxHEIGHT (default 1280x720)")
      ->check([](const std::string& s) {
        int w = 0, h = 0;
        return ParseSize(s, w, h) ? std::string() : std::string("expected WIDTHxHEIGHT, e.g. 1280x720");
      });
  cli.add_option("--screenshot", screenshot_, "write a PNG of the last frame to this file");
  cli.add_option("--screenshot-every", screenshotEvery_, "every N frames, write a PNG into directory DIR")
      ->expected(2)
      ->type_name("N DIR");
}

bool RenderModule::RunInsteadOfGame(const AppOptions& options, int& exitCode) {
  noDraw_ = options.noDraw;
  drawOnlyShots_ = options.drawOnlyShots;
  lastFrameDrawn_ = false;
  screenshotWritten_ = false;
  if (noDraw_ && (!screenshot_.empty() || !screenshotEvery_.empty())) {
    Log::Error(!screenshot_.empty() ? "--screenshot" : "--screenshot-every",
               ": nothing is drawn with --no-draw, so there is no picture to write");
    exitCode = 1;
    return true;
  }
  if (!screenshotEvery_.empty()) {
    char* end = nullptr;
    errno = 0;
    everyFrames_ = std::strtol(screenshotEvery_[0].c_str(), &end, 10);
    everyDir_ = screenshotEvery_.size() > 1 ? screenshotEvery_[1] : "";
    if (!end || *end != '\0' || errno == ERANGE || everyFrames_ <= 0 || everyDir_.empty()) {
      Log::Error("--screenshot-every: expected a positive frame count and a directory");
      exitCode = 1;
      return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(everyDir_, ec);
    if (ec) {
      Log::Error("--screenshot-every: cannot make the directory \"", everyDir_, "\": ", ec.message());
      exitCode = 1;
      return true;
    }
  }

  if (!screenshot_.empty()) {
    if (const std::string problem = Files::CheckOutputFile(screenshot_); !problem.empty()) {
      Log::Error("--screenshot: ", problem);
      exitCode = 1;
      return true;
    }
  }

  RenderDeviceConfig config;
  config.headless = options.headless;
  config.fullscreen = fullscreen_;
  config.vsync = vsync_ == "on";
  if (!window_.empty()) ParseSize(window_, config.width, config.height);
  std::string error;
  device_ = RenderDevice::Open(config, error);
  if (!device_ && !config.headless) {
    Log::Warning("render: ", error, "; running headless instead (use --headless to say so)");
    config.headless = true;
    device_ = RenderDevice::Open(config, error);
  }
  if (!device_) {
    Log::Error("render: ", error);
    exitCode = 1;
    return true;
  }
  presentWaits_ = device_->IsVsynced();
  // Before the engine exists: the display's period until the first frame says the game's.
  if (!device_->IsHeadless() && !presentWaits_) device_->SetPresentSleep(device_->DisplayPeriod());
  if (printPacing_) intervals_.reserve(1 << 18);  // an hour at 60 frames per second
  return false;
}

bool RenderModule::IsShotFrame(const AppOptions& options, long frame) const {
  return (everyFrames_ > 0 && (frame + 1) % everyFrames_ == 0) ||
         (!screenshot_.empty() && options.frames > 0 && frame + 1 == options.frames);
}

void RenderModule::Install(Engine& engine, const AppOptions& options) {
  const std::string shaders = DataPath("shaders.json");
  std::error_code ec;
  if (std::filesystem::exists(shaders, ec)) Shader::LoadDefinitions(shaders);
  RenderSystem& system = engine.System<RenderSystem>();
  system.SetDevice(device_.get());
  engine.GetSettings().fullscreen = fullscreen_;
  system.SetDrawing(!noDraw_ && (!drawOnlyShots_ || IsShotFrame(options, 0)));
  // The picture of a run that ends by quitting is its last screenshot.
  system.SetDrawingWhenQuitting(drawOnlyShots_ && !screenshot_.empty());
}

bool RenderModule::AfterFrame(Engine& engine, const AppOptions& options, long frame) {
  if (!device_) return true;
  RenderSystem& system = engine.System<RenderSystem>();
  lastFrameDrawn_ = system.DrewLastFrame();
  // Only the frames that are kept are drawn: the next one when a screenshot will be written of it.
  if (drawOnlyShots_) system.SetDrawing(IsShotFrame(options, frame + 1));
  // The intervals between a window's presents (what the player sees), or between frame ends headless.
  const double now = device_->IsHeadless() || device_->LastPresentSeconds() <= 0.0
                         ? std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()
                         : device_->LastPresentSeconds();
  if (frame == 0) {
    cpuStart_ = ProcessorSeconds();
    wallStart_ = now;
    firstPicture_ = now - programStart_;
  } else {
    const double seconds = now - lastFrameEnd_;
    if (printPacing_ && intervals_.size() < intervals_.capacity()) intervals_.push_back(static_cast<float>(seconds * 1000.0));
    if (presentWaits_) {
      // A present that waits for the display cannot end two frames within half its period of each other; a
      // driver that accepts vsync and ignores it does so all the time. Checked in windows of 60 frames.
      shortFrames_ += seconds < device_->DisplayPeriod() * 0.5 ? 1 : 0;
      if (++windowFrames_ == 60) {
        if (shortFrames_ > 30) {
          presentWaits_ = false;
          Log::Info("render: the present does not wait for the display here; it sleeps until it is due instead");
        }
        windowFrames_ = shortFrames_ = 0;
      }
    }
  }
  lastFrameEnd_ = now;
  // The game may change its frame rate at any time.
  sleepPeriod_ = SleepPeriod();
  if (!device_->IsHeadless() && !presentWaits_) device_->SetPresentSleep(sleepPeriod_);
  if (everyFrames_ > 0 && (frame + 1) % everyFrames_ == 0) {
    char name[64];
    std::snprintf(name, sizeof(name), "frame_%06ld.png", frame + 1);
    const std::string path = (std::filesystem::path(everyDir_) / name).string();
    WriteScreenshot(*device_, path);
  }
  if (!screenshot_.empty() && options.frames > 0 && frame + 1 == options.frames) {
    WriteScreenshot(*device_, screenshot_);
    screenshotWritten_ = true;
  }
  return true;
}

double RenderModule::SleepPeriod() const {
  const int fps = Application::TargetFrameRate();
  return fps > 0 ? 1.0 / fps : device_->DisplayPeriod();
}

void RenderModule::PrintFramePacing() const {
  if (intervals_.empty()) {
    std::printf("frame pacing: no interval measured\n");
    return;
  }
  std::vector<float> sorted = intervals_;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double share) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())))];
  };
  const double period = (presentWaits_ ? device_->DisplayPeriod() : sleepPeriod_) * 1000.0;
  size_t near = 0;
  for (const float ms : intervals_) near += std::fabs(ms - period) <= 1.0 ? 1 : 0;
  const double wall = lastFrameEnd_ - wallStart_;
  const double cpu = ProcessorSeconds() - cpuStart_;
  const double frames = static_cast<double>(intervals_.size());
  std::printf("frame pacing: %zu intervals, median %.2f ms, 1 %% %.2f ms, 99 %% %.2f ms; %.1f %% within 1 ms of the"
              " period (%.2f ms); vsync %s\n",
              intervals_.size(), at(0.5), at(0.01), at(0.99), 100.0 * static_cast<double>(near) / frames, period,
              vsync_ == "off" ? "off" : (presentWaits_ ? "on" : (device_->IsVsynced() ? "ignored by the driver" : "not offered")));
  std::printf("processor time: %.2f ms per frame, %.2f cores on average; the first picture %.1f ms after the start\n",
              cpu * 1000.0 / frames, wall > 0.0 ? cpu / wall : 0.0, firstPicture_ * 1000.0);
  std::fflush(stdout);
}

void RenderModule::Shutdown() {
  if (device_ && printPacing_) PrintFramePacing();
  if (device_ && !screenshot_.empty() && !screenshotWritten_) {
    if (lastFrameDrawn_ || !drawOnlyShots_) {
      WriteScreenshot(*device_, screenshot_);
    } else {
      // A run with --draw-only-shots stopped by a signal: its last frame was not drawn.
      Log::Error("--screenshot: the last frame was not drawn (the run was stopped before its end)");
      App::ReportOutputFailure();
    }
  }
  device_.reset();
}

}  // namespace grondel
