#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Sprite;
class SpriteRenderer;

/// The speech bubble over the hero's head: short picture messages (a missed hit, the final hit, a
/// smashing collision, a trap, a jump he has not learnt yet). A shown bubble picks a new picture of its list every
/// `dialogAutoSwitchTime` seconds; a self-hiding one disappears `dialogDisplayTime` seconds after it was
/// shown. Owned by GrondelController (its `dialog`), stepped by its common frame step.
struct GrondelDialog {
  GRONDEL_RECORD(GrondelDialog)

  enum class DialogType { None = 0, MissedHit = 1, FinalHit = 2, SmashHit = 3, Trap = 4, NoJump = 5 };
  friend constexpr auto EnumNames(DialogType*) {
    using E = EnumName<DialogType>;
    return std::array{E{"None", DialogType::None}, E{"MissedHit", DialogType::MissedHit},
                      E{"FinalHit", DialogType::FinalHit}, E{"SmashHit", DialogType::SmashHit},
                      E{"Trap", DialogType::Trap}, E{"NoJump", DialogType::NoJump}};
  }

  /// The bubble; its entity is shown and hidden.
  Ref<SpriteRenderer> dialogObject;
  /// Seconds a self-hiding bubble stays.
  float dialogDisplayTime = 1.5f;
  /// Seconds between two pictures of a shown bubble.
  float dialogAutoSwitchTime = 0.3f;
  std::vector<Sprite*> missedHitDialog;
  std::vector<Sprite*> finalHitDialog;
  std::vector<Sprite*> smashHitDialog;
  std::vector<Sprite*> trapDialog;
  /// A jump asked for before the jump skill is bought: the way to the tent.
  std::vector<Sprite*> noJumpDialog;

  /// Captures the bubble's local position, to which Hide puts it back.
  void Init();
  /// The hide countdown and the picture switching, on scaled time.
  void FrameStep();
  /// Shows a picture of the list at random; an empty list hides the bubble instead. With `autoHide` it
  /// hides itself after dialogDisplayTime; a countdown started for the bubble it replaces ends unused.
  void ShowDialog(DialogType dialogType, const std::vector<Sprite*>& dialogSprites, bool autoHide);
  void MissedHit() { ShowDialog(DialogType::MissedHit, missedHitDialog, true); }
  void FinalHit() { ShowDialog(DialogType::FinalHit, finalHitDialog, false); }
  void SmashHit() { ShowDialog(DialogType::SmashHit, smashHitDialog, true); }
  void Trap() { ShowDialog(DialogType::Trap, trapDialog, true); }
  void NoJump() { ShowDialog(DialogType::NoJump, noJumpDialog, true); }
  void Hide();
  bool IsMissedHit() const { return currentDialogType == DialogType::MissedHit; }
  /// A new picture of the shown list at random (the same may come again).
  void SwitchDialog();

  DialogType CurrentDialogType() const { return currentDialogType; }

 private:
  void ShowSprite(const std::vector<Sprite*>& sprites);

  Vec3 dialogBaseLocalPosition;
  bool hideDialogTimeoutActive = false;
  float remainingDialogTime = 0.0f;
  float remainingDialogAutoSwitchTime = 0.0f;
  DialogType currentDialogType = DialogType::None;
  /// The next picture of the no-jump answer, shown in turn.
  size_t noJumpPicture = 0;
  /// The pictures of the shown bubble (a copy: the caller's list may go; its room is reused).
  std::vector<Sprite*> currentDialogSprites;
};

}  // namespace grondel
