#include "hero/GrondelDialog.h"

#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel {

void GrondelDialog::Describe(TypeBuilder<GrondelDialog>& t) {
  t.Field("dialogObject", &GrondelDialog::dialogObject)
      .Field("dialogDisplayTime", &GrondelDialog::dialogDisplayTime)
      .Field("dialogAutoSwitchTime", &GrondelDialog::dialogAutoSwitchTime)
      .Field("missedHitDialog", &GrondelDialog::missedHitDialog)
      .Field("finalHitDialog", &GrondelDialog::finalHitDialog)
      .Field("smashHitDialog", &GrondelDialog::smashHitDialog)
      .Field("trapDialog", &GrondelDialog::trapDialog)
      .Field("noJumpDialog", &GrondelDialog::noJumpDialog);
}

void GrondelDialog::Init() {
  if (SpriteRenderer* bubble = dialogObject.Get()) dialogBaseLocalPosition = bubble->GetEntity().LocalPosition();
}

void GrondelDialog::FrameStep() {
  const float t = Time::DeltaTime();
  // Hiding goes first: Hide sets the type to None, so the block below picks no new picture in that
  // same frame.
  if (hideDialogTimeoutActive) {
    remainingDialogTime -= t;
    if (remainingDialogTime <= 0.0f) Hide();
  }
  if (currentDialogType != DialogType::None) {
    remainingDialogAutoSwitchTime -= t;
    if (remainingDialogAutoSwitchTime <= 0.0f) {
      SwitchDialog();
      // Restarts from the full interval, dropping any overshoot, so a long frame causes one switch
      // and not several.
      remainingDialogAutoSwitchTime = dialogAutoSwitchTime;
    }
  }
}

void GrondelDialog::ShowSprite(const std::vector<Sprite*>& sprites) {
  SpriteRenderer* bubble = dialogObject.Get();
  if (!bubble || sprites.empty()) return;
  if (currentDialogType == DialogType::NoJump) {
    // The answer to a tap takes its pictures in turn, from the game's random source never: a player's taps
    // must not change what the run spawns.
    bubble->SetSprite(sprites[noJumpPicture++ % sprites.size()]);
    return;
  }
  bubble->SetSprite(sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))]);
}

void GrondelDialog::ShowDialog(DialogType dialogType, const std::vector<Sprite*>& dialogSprites, bool autoHide) {
  if (dialogSprites.empty()) {
    Hide();
    return;
  }
  currentDialogType = dialogType;
  ShowSprite(dialogSprites);
  if (SpriteRenderer* bubble = dialogObject.Get()) bubble->GetEntity().SetActive(true);
  // A countdown belongs to the bubble it was started for: the one shown now replaces it or has none.
  hideDialogTimeoutActive = autoHide;
  remainingDialogTime = autoHide ? dialogDisplayTime : 0.0f;
  currentDialogSprites.assign(dialogSprites.begin(), dialogSprites.end());
  remainingDialogAutoSwitchTime = dialogAutoSwitchTime;
}

void GrondelDialog::SwitchDialog() {
  ShowSprite(currentDialogSprites);
}

void GrondelDialog::Hide() {
  currentDialogType = DialogType::None;
  hideDialogTimeoutActive = false;
  if (SpriteRenderer* bubble = dialogObject.Get()) {
    bubble->GetEntity().SetActive(false);
    bubble->GetEntity().SetLocalPosition(dialogBaseLocalPosition);
  }
}

}  // namespace grondel
