#pragma once

#include "platform/core/Object.h"

namespace grondel {

class GrondelController;
class SpriteRenderer;

/// The hero's spare lives in a run and the immortality after a lost one: the hearts of `livesIcons`, the
/// blinking sprite and the immortality's sound loop, which fades with the time left. Its settings are
/// his statistics (lives, immortality duration) and the controller's designer fields (icons, sounds).
class GrondelLives {
 public:
  explicit GrondelLives(GrondelController& owner) : hero(owner) {}

  /// A run starts: the statistics' spare lives, shown.
  void StartRun();
  /// Spends a spare life (the heart hides, the combo drops, the fury charge restarts, the immortality
  /// starts); false when none is left.
  bool ConsumeLife();
  /// `stats.immortalityDuration` of immortality with its sound; a duration of 0 gives none.
  void StartImmortality();
  /// The short, silent immortality after surviving a pit without a spare life spent (unless immortal).
  void StartTrapGraceImmortality();
  /// The blinking and the fading sound; the end of the time.
  void UpdateImmortality();
  void FinishImmortality();
  bool IsImmortal() const { return immortalityProgress > 0.0f; }

  int GetLives() const { return lives; }
  float GetImmortalityProgress() const { return immortalityProgress; }

 private:
  /// Icon i of `livesIcons` shows exactly when i < lives.
  void SetLivesDisplay(int count);

  GrondelController& hero;
  /// Spare lives, copied from the statistics at the start of a run.
  int lives = 0;
  float immortalityProgress = -1.0f;
  float immortalityAlpha1 = 1.0f;
  float immortalityAlpha2 = 0.3f;
  /// The hero's sprite, kept at the start of a run for the blinking.
  Ref<SpriteRenderer> sr;
};

}  // namespace grondel
