// Plugs the audio system into the program: --mute, and a device (or silence) for every run.

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace grondel {
namespace {

class AudioModule : public AppModule {
 public:
  int Order() const override { return 40; }

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    mute_ = false;
    cli.add_flag("--mute", mute_, "play no sound (sources keep their states and clocks)");
  }

  void Install(Engine& engine, const AppOptions& options) override {
    // Headless runs are for servers and tests: they never touch a sound device.
    if (options.headless) {
      Log::Info("audio: headless; sounds keep their clocks but nothing is heard");
      engine.AddSystem<AudioSystem>(std::make_unique<SilentBackend>(AudioSystem::DEFAULT_VOICES, "silent (headless)"));
    } else {
      engine.AddSystem<AudioSystem>(AudioSystem::OpenBackend(mute_));
    }
  }

 private:
  bool mute_ = false;
};

AudioModule module;
const bool registered [[maybe_unused]] = (AppModule::Register(&module), true);

}  // namespace
}  // namespace grondel
