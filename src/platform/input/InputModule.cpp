/*
 * Connects the two input options to the input system. Parsing the command line fills both paths,
 * and the later steps act only on a path that is set. A script is loaded and handed over at
 * install, while a recording gathers events in memory and becomes text at shutdown.
 */
#include "platform/input/InputModule.h"

#include <CLI/CLI.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

// Initialising this constant registers the module, before main can look for it.
const bool registered = [] {
  AppModule::Register(&InputModule::Instance());
  return true;
}();

}  // namespace

InputModule& InputModule::Instance() {
  static InputModule module;
  return module;
}

void InputModule::AddOptions(CLI::App& cli, AppOptions& /*options*/) {
  cli.add_option("--input", input_, "replay the frame-stamped input events of this file");
  cli.add_option("--record", record_, "write every input event of the session to this file");
}

bool InputModule::RunInsteadOfGame(const AppOptions& /*options*/, int& exitCode) {
  if (record_.empty()) return false;
  // Checked up front because the file is written only at shutdown, when a bad path would cost the
  // whole session.
  const std::string problem = Files::CheckOutputFile(record_);
  if (problem.empty()) return false;
  Log::Error("--record: ", problem);
  exitCode = 1;
  return true;
}

void InputModule::Install(Engine& engine, const AppOptions& options) {
  InputSystem& input = engine.System<InputSystem>();
  input.SetLive(!options.headless);
  if (!input_.empty()) {
    input.SetScript(InputScript::Load(input_));  // a broken file stops the program with its line
    Log::Info("input: replaying ", input_);
  }
  if (!record_.empty()) {
    // The input system gets a pointer to this vector, which lives as long as the static module.
    recorded_.clear();
    recorded_.reserve(4096);
    recordWidth_ = Screen::Width();
    recordHeight_ = Screen::Height();
    input.RecordInto(&recorded_);
  }
}

void InputModule::Shutdown() {
  if (record_.empty()) return;
  // The starting size goes first, so that a replay knows which screen the positions belong to.
  std::string text = "screen " + std::to_string(recordWidth_) + " " + std::to_string(recordHeight_) + "\n";
  for (const ScriptedInputEvent& e : recorded_) text += InputScript::Format(e.frame, e.event) + "\n";
  if (!Files::Get().WriteDurably(record_, text)) {
    Log::Error("input: cannot write the recording \"", record_, "\"");
    App::ReportOutputFailure();
    return;
  }
  Log::Info("input: recorded ", recorded_.size(), " events into ", record_);
}

}  // namespace grondel
