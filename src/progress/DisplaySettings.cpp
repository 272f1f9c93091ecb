#include "progress/DisplaySettings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "progress/GameState.h"

namespace grondel {

void DisplaySettings::Describe(TypeBuilder<DisplaySettings>& /*t*/) {}
GRONDEL_REGISTER_COMPONENT(DisplaySettings);

namespace {

/// This component sits beside the living GameState, not beside a later copy that is going away.
bool BesideTheLivingState(const Component& c) {
  return GameState::instance && &GameState::instance->GetEntity() == &c.GetEntity();
}

}  // namespace

void DisplaySettings::OnCreate() {
  if (!BesideTheLivingState(*this)) return;
  if (GameState::instance->saveData.fullscreen) Application::SetFullscreen(true);
}

void DisplaySettings::FrameStep() {
  if (BesideTheLivingState(*this) && IsToggleKeyDown()) ToggleFullscreen();
}

bool DisplaySettings::IsToggleKeyDown() {
  if (Input::GetKeyDown(Key::F11)) return true;
  return Input::GetKeyDown(Key::Return) && (Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt));
}

void DisplaySettings::SetFullscreen(bool on) {
  Application::SetFullscreen(on);
  if (GameState* state = GameState::instance) {
    state->saveData.fullscreen = on;
    state->Save();
  }
}

void DisplaySettings::ToggleFullscreen() { SetFullscreen(!Application::IsFullscreen()); }

}  // namespace grondel
