#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Entity;
class GameController;

/// The combo multiplier and the coins it pays: each destroyed enemy or obstacle raises the multiplier,
/// then pays its coins times the multiplier into the save record and shows a pop-up with the coins paid;
/// the multiplier discharges after `multiplierDischargeTime` without a new kill, on a lost life and at
/// game over. It owns the combo splash, the coin label and the pool of coin pop-ups (last in, first out;
/// it only grows). A part of GameController, whose designer fields it reads.
class ComboRewards {
 public:
  explicit ComboRewards(GameController& game) : game_(game) {}
  ComboRewards(const ComboRewards&) = delete;
  ComboRewards& operator=(const ComboRewards&) = delete;

  /// Keeps the splash's place, around which it shakes.
  void Setup();
  /// Makes `coinsAddedTextsAhead` pop-ups into the pool, without a draw from the random sequence.
  void PrepareCoinsAddedTexts();
  /// The frame step of a run: the multiplier discharges on scaled time.
  void UpdateMultiplier();

  /// The reward of a destroyed thing that pays `coins` before the multiplier; `enemy` picks the level's
  /// enemy or obstacle name.
  void PayForDestruction(Entity& destroyed, int coins, bool enemy);
  /// A coin bonus: pays `coins` times the multiplier, with no pop-up and no change of the multiplier.
  void OnCoinsCollected(int coins);
  void ResetMultiplier();
  void OnFury(bool enabled) { inFury_ = enabled; }
  /// The coin label: the coins of the record, followed by "  ×N" while the multiplier is 2 or more.
  void UpdateCoinsText();

  int GetMultiplier() const { return multiplier_; }
  int GetEffectiveMultiplier() const { return effectiveMultiplier_; }
  /// Pop-ups made so far (free and in use); the pool only grows.
  size_t CoinsAddedTextsMade() const { return coinsAddedTextsMade_; }
  size_t CoinsAddedTextsFree() const { return coinsAddedTextsPool_.size(); }

 private:
  void IncreaseMultiplier(bool enemy);
  void UpdateMultiplierSplash(bool enemy);
  void HideMultiplierSplash();
  void ShowCoinsAddedText(Entity& go, int coins);
  void ShowCoinsAddedTextAtPosition(Vec2 position, int coins);
  Entity* GetCoinsAddedText(Vec2 position);
  void MoveCoinsAddedTextToPool(Entity* popUp);

  GameController& game_;
  int multiplier_ = 0;
  int effectiveMultiplier_ = 1;
  float multiplierDischargeProgress_ = 0.0f;
  bool rotateSplashMultiplierLeft_ = true;
  /// The last splash text; `hasLastMultiplierText_` false stands for none.
  std::string lastMultiplierText_;
  bool hasLastMultiplierText_ = false;
  Vec2 multiplierSplashBasePosition_;
  bool inFury_ = false;
  std::vector<Ref<Entity>> coinsAddedTextsPool_;
  size_t coinsAddedTextsMade_ = 0;
  std::string textScratch_;  // the labels' texts are built here
};

}  // namespace grondel
