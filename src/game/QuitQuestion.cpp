#include "game/QuitQuestion.h"

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SettingsPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace grondel {

void QuitQuestion::Describe(TypeBuilder<QuitQuestion>& t) {
  t.Field("panel", &QuitQuestion::panel)
      .Field("yesButton", &QuitQuestion::yesButton)
      .Field("noButton", &QuitQuestion::noButton)
      .Field("clickSfx", &QuitQuestion::clickSfx);
  t.Operation("OnYes", &QuitQuestion::OnYes).Operation("OnNo", &QuitQuestion::OnNo);
}
GRONDEL_REGISTER_COMPONENT(QuitQuestion);

namespace {

void PlayClick(const AudioClip* clip) {
  if (AudioController* audio = AudioController::instance) audio->PlayUiSfx(clip);
}

}  // namespace

void QuitQuestion::OnSetup() {
  if (Button* b = yesButton.Get()) b->onClick.Subscribe(this, &QuitQuestion::OnYes);
  if (Button* b = noButton.Get()) b->onClick.Subscribe(this, &QuitQuestion::OnNo);
  if (Entity* p = panel.Get()) p->SetActive(false);
}

void QuitQuestion::FrameStep() {
  // A gamepad's Back asks as Escape does; its B only closes (it is "back" everywhere else).
  const bool back = Input::GetKeyDown(Key::PadB);
  if (!Input::GetKeyDown(Key::Escape) && !Input::GetKeyDown(Key::PadBack) && !back) return;
  // One reader of the keys for both, so that the Escape that closes the settings does not also ask.
  if (SettingsPanel* settings = SettingsPanel::instance; settings && settings->IsOpen()) {
    settings->OnBackKey();
  } else if (back && !IsOpen()) {
    return;
  } else if (IsOpen()) {
    OnNo();
  } else if (Open()) {
    PlayClick(clickSfx);
  }
}

bool QuitQuestion::IsOpen() const {
  const Entity* p = panel.Get();
  return p && p->IsActiveSelf();
}

bool QuitQuestion::CanAsk() const {
  const GameController* game = GameController::instance;
  if (!game || game->GetState() != GameController::State::Menu || !game->PendingSceneLoad().empty()) return false;
  // A locked menu is on its way elsewhere (the intro, a fade out to the tent or the board).
  const Entity* menu = game->mainMenu.Get();
  const Canvas* canvas = menu ? menu->GetComponent<Canvas>() : nullptr;
  return !canvas || canvas->inputEnabled;
}

bool QuitQuestion::Open() {
  Entity* p = panel.Get();
  if (!p || IsOpen() || !CanAsk()) return false;
  p->SetActive(true);
  return true;
}

void QuitQuestion::Close() {
  if (Entity* p = panel.Get()) p->SetActive(false);
}

void QuitQuestion::OnYes() {
  PlayClick(clickSfx);
  Close();
  Application::Quit();
}

void QuitQuestion::OnNo() {
  PlayClick(clickSfx);
  Close();
}

}  // namespace grondel
