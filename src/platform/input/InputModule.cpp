#include "platform/input/InputModule.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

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

void InputModule::Install(Engine& engine, const AppOptions& options) {
  InputSystem& input = engine.System<InputSystem>();
  input.SetLive(!options.headless);
  if (!input_.empty()) {
    input.SetScript(InputScript::Load(input_));  // a broken file stops the program with its line
    Log::Info("input: replaying ", input_);
  }
  if (!record_.empty()) {
    recorded_.clear();
    recorded_.reserve(4096);
    recordWidth_ = Screen::Width();
    recordHeight_ = Screen::Height();
    input.RecordInto(&recorded_);
  }
}

void InputModule::Shutdown() {
  if (record_.empty()) return;
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  const std::string temporary = record_ + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "screen " << recordWidth_ << " " << recordHeight_ << "\n";
    for (const ScriptedInputEvent& e : recorded_) out << InputScript::Format(e.frame, e.event) << "\n";
    out.flush();
    if (!out) {
      Log::Error("input: cannot write the recording \"", record_, "\"");
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, record_, ec);
  if (ec) {
    Log::Error("input: cannot write the recording \"", record_, "\": ", ec.message());
    std::filesystem::remove(temporary, ec);
    return;
  }
  Log::Info("input: recorded ", recorded_.size(), " events into ", record_);
}

}  // namespace grondel
