#include "platform/render/RenderModule.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataRoot.h"
#include "platform/files/FileSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace grondel {
namespace {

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
  return false;
}

void RenderModule::Install(Engine& engine, const AppOptions& /*options*/) {
  const std::string shaders = DataPath("shaders.json");
  std::error_code ec;
  if (std::filesystem::exists(shaders, ec)) Shader::LoadDefinitions(shaders);
  RenderSystem& system = engine.System<RenderSystem>();
  system.SetDevice(device_.get());
  system.SetDrawing(!noDraw_);
}

bool RenderModule::AfterFrame(Engine& /*engine*/, const AppOptions& options, long frame) {
  if (!device_) return true;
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

void RenderModule::Shutdown() {
  if (device_ && !screenshot_.empty() && !screenshotWritten_) {
    WriteScreenshot(*device_, screenshot_);
  }
  device_.reset();
}

}  // namespace grondel
