// The game's sounds at start-up, and `--render-audio DIR`, which writes them all as WAV files to listen to
// and measure.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "content/audio/ClipLibrary.h"
#include "platform/app/App.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"

namespace grondel {
namespace {

class AudioContentModule : public AppModule {
 public:
  int Order() const override { return 41; }

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    renderDir_.clear();  // the program may run more than once in a process (tests)
    cli.add_option("--render-audio", renderDir_, "write every sound and music track as a WAV file into DIR, then exit")
        ->type_name("DIR");
  }

  // Returning false lets the game start. The exit code is 0 on success, 1 when a file can't be
  // written and 2 when the audio data is faulty.
  bool RunInsteadOfGame(const AppOptions& /*options*/, int& exitCode) override {
    if (renderDir_.empty()) return false;
    try {
      const ClipLibrary library = ClipLibrary::Load();
      std::string error;
      if (!library.WriteWavs(renderDir_, error)) {
        Log::Error("audio: ", error);
        exitCode = 1;
        return true;
      }
      std::printf("%-24s %8s %8s %8s\n", "clip", "seconds", "peak", "rms dB");
      for (const ClipLibrary::Entry& e : library.Entries()) {
        double sum = 0.0;
        int peak = 0;
        for (const int16_t s : e.clip->Samples()) {
          // Squares are summed as doubles, since an integer sum would overflow within a few
          // samples.
          sum += static_cast<double>(s) * s;
          // Widening first matters for -32768, whose absolute value doesn't fit 16 bits.
          peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // An empty clip divides by 1 and gets an RMS of 0; the floor of 1e-9 below then prints
        // -180 dB instead of minus infinity.
        const double rms = std::sqrt(sum / std::max<size_t>(e.clip->Samples().size(), 1)) / 32768.0;
        std::printf("%-24s %8.3f %8.3f %8.1f\n", e.name.c_str(), e.clip->Length(), peak / 32768.0,
                    20.0 * std::log10(std::max(rms, 1e-9)));
      }
      std::printf("%zu clips, %.1f MB of PCM, rendered in %.0f ms, written to %s\n", library.Entries().size(),
                  library.ByteSize() / 1048576.0, library.RenderSeconds() * 1000.0, renderDir_.c_str());
      exitCode = 0;
    } catch (const DataError& e) {
      Log::Error(e.what());
      exitCode = 2;
    }
    return true;
  }

  /// Rendering takes most of the start-up; it runs behind the loading screen.
  float PrepareShare() const override { return 0.9f; }

  void Prepare(const AppOptions& /*options*/) override {
    maker_.emplace();
    while (maker_->ReadNext()) {
    }
    maker_->MakeFirstStage(4);
    Finish();
  }

  /// One recipe file read at a time, then one sound or a piece of a track at a time.
  float PrepareStep(const AppOptions& /*options*/) override {
    if (!maker_) {
      maker_.emplace();
      reading_ = true;
      return 0.0f;
    }
    if (reading_) {
      reading_ = maker_->ReadNext();
      if (reading_) return 0.0f;
    }
    if (!maker_->MakeStep(PIECE)) return std::min(maker_->Progress(), 0.99f);
    Finish();
    return 1.0f;
  }

  void Publish(Engine& /*engine*/, const AppOptions& /*options*/) override {
    if (!library_) return;
    library_->RegisterAssets();
    size_t coming = 0;
    std::string names;
    for (const ClipLibrary::Entry& e : library_->Entries()) {
      if (e.clip->IsReady()) continue;
      names += (coming++ ? ", " : "") + e.name;
    }
    Log::Info("audio: ", library_->Entries().size() - coming, " clips rendered in ",
              static_cast<int>(library_->RenderSeconds() * 1000.0), " ms, ", library_->ByteSize() / 1024, " KB",
              coming ? "; made after start-up: " + names : std::string());
  }

  /// The music tracks, behind the first menu.
  bool PrepareLaterStep(const AppOptions& /*options*/) override { return !maker_ || maker_->MakeLaterStep(PIECE); }

  void PublishLater(Engine& /*engine*/, const AppOptions& /*options*/) override {
    if (!maker_) return;
    for (const std::string& name : maker_->Deliver()) {
      const AudioClip* clip = library_ ? library_->Find(name) : nullptr;
      Log::Info("audio: ", name, " made after start-up, ",
                static_cast<int>(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - laterStarted_).count()),
                " ms after the others, ", clip ? clip->ByteSize() / 1024 : 0, " KB");
    }
  }

  void Shutdown() override {
    maker_.reset();
    library_.reset();
  }

 private:
  void Finish() {
    library_ = maker_->Finish();
    laterStarted_ = std::chrono::steady_clock::now();
  }

  std::string renderDir_;
  std::optional<ClipLibrary> library_;
  /// Samples of synthesis and filtering in one piece: a few milliseconds on a phone.
  static constexpr size_t PIECE = size_t{1} << 15;
  std::optional<ClipLibrary::Maker> maker_;  // kept for the tracks made after start-up
  bool reading_ = false;
  std::chrono::steady_clock::time_point laterStarted_;
};

AudioContentModule module;
// Registration happens while static objects are set up. It must stay below the module, because
// within one file they are built in order of definition.
const bool registered [[maybe_unused]] = (AppModule::Register(&module), true);

}  // namespace
}  // namespace grondel
