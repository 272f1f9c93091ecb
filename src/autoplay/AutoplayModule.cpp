// `--autoplay [--skill novice|good|perfect] [--autoplay-runs N] [--autoplay-tour]`: the automatic player
// plays the game through the input layer, headless or in the window. Its presses go into the input
// system's queue like fingers, so `--record` writes them and `--input` replays the same run.

#include <CLI/CLI.hpp>

#include <memory>
#include <random>
#include <string>

#include "autoplay/Autoplayer.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace grondel {
namespace {

class AutoplayModule : public AppModule {
 public:
  // After the input module, which records what the autoplayer queues.
  int Order() const override { return 20; }

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    enabled_ = false;  // the program may run more than once in a process (tests)
    tour_ = false;
    runs_ = 0;
    skill_ = "good";
    player_.reset();
    cli.add_flag("--autoplay", enabled_, "let the automatic player play (taps Play, runs, restarts)");
    cli.add_option("--skill", skill_, "the automatic player's skill: novice, good or perfect")
        ->check(CLI::IsMember({"novice", "good", "perfect"}));
    cli.add_option("--autoplay-runs", runs_, "runs the automatic player plays before it quits (0: for ever)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--autoplay-tour", tour_,
                 "between runs the automatic player also visits the tent (buying what it can) and the board of deeds");
  }

  void Install(Engine& /*engine*/, const AppOptions& options) override {
    if (!enabled_) return;
    Autoplayer::Settings settings;
    settings.skill = *AutoplaySkill::FromName(skill_);
    settings.seed = options.seedGiven ? options.seed : std::random_device{}();
    settings.tour = tour_;
    settings.runs = runs_;
    player_ = std::make_unique<Autoplayer>(settings);
    Log::Info("autoplay: ", skill_, " player, seed ", options.seed);
  }

  bool AfterFrame(Engine& engine, const AppOptions& /*options*/, long /*frame*/) override {
    if (!player_) return true;
    if (InputSystem* input = engine.GetSystem<InputSystem>()) player_->AfterFrame(*input);
    return true;
  }

  void Shutdown() override { player_.reset(); }

 private:
  bool enabled_ = false;
  bool tour_ = false;
  int runs_ = 0;
  std::string skill_ = "good";
  std::unique_ptr<Autoplayer> player_;
};

AutoplayModule module;
const bool registered = [] {
  AppModule::Register(&module);
  return true;
}();

}  // namespace
}  // namespace grondel
