#pragma once

#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/input/InputScript.h"

namespace grondel {

/// Input in the program: live window input, or scripted input for headless runs.
///   --input FILE   replays a file of frame-stamped events (see InputScript)
///   --record FILE  writes every event of the session to a file that --input replays
class InputModule : public AppModule {
 public:
  int Order() const override { return 10; }
  void AddOptions(CLI::App& cli, AppOptions& options) override;
  /// Refuses (exit 1) a recording that could not be written at the end, before the run starts.
  bool RunInsteadOfGame(const AppOptions& options, int& exitCode) override;
  void Install(Engine& engine, const AppOptions& options) override;
  void Shutdown() override;

  static InputModule& Instance();

 private:
  std::string input_;
  std::string record_;
  std::vector<ScriptedInputEvent> recorded_;
  int recordWidth_ = 0;
  int recordHeight_ = 0;
};

}  // namespace grondel
