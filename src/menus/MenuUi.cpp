/*
 * Plays a menu's interface sound through the first player it finds and switches off a menu
 * canvas's input; a null clip or menu makes the call do nothing.
 */
#include "menus/MenuUi.h"

#include "audio/AudioController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"

namespace grondel::menu_ui {

void PlayUiSfx(const Component& owner, const AudioClip* clip) {
  if (!clip) return;
  if (AudioController* audio = AudioController::instance) {
    audio->PlayUiSfx(clip);
    return;
  }
  const GameState* state = GameState::instance;
  // A missing GameState counts as sound switched on, so the fallback source still plays.
  if (state && !state->saveData.sfxEnabled) return;
  if (auto* source = owner.GetEntity().GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

void LockUi(Entity* menu) {
  if (!menu) return;
  Canvas* canvas = menu->GetComponent<Canvas>();
  if (!canvas) canvas = menu->GetComponentInParent<Canvas>();
  if (canvas) canvas->inputEnabled = false;
}

}  // namespace grondel::menu_ui
