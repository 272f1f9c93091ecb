#include "game/ComboRewards.h"

#include <algorithm>

#include "game/CoinsAddedTextController.h"
#include "game/GameController.h"
#include "game/MultiplierSplash.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/TextNumbers.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"

namespace grondel {
namespace {

/// The multiplication sign (UTF-8): the combo factor, and only it, reads "×N".
constexpr const char* TIMES = "\xC3\x97";

}  // namespace

void ComboRewards::Setup() {
  if (Text* splash = game_.multiplierSplashText.Get()) {
    const Vec3 p = splash->GetEntity().Position();
    multiplierSplashBasePosition_ = {p.x, p.y};
  }
}

void ComboRewards::PayForDestruction(Entity& destroyed, int coins, bool enemy) {
  // The multiplier grows first: the first kill of a combo pays single, the second double.
  IncreaseMultiplier(enemy);
  const int paid = math::SaturatingMultiply(coins, effectiveMultiplier_);
  if (GameState::instance) GameState::instance->saveData.AddCoins(paid);
  UpdateCoinsText();
  ShowCoinsAddedText(destroyed, paid);
}

void ComboRewards::OnCoinsCollected(int coins) {
  if (GameState::instance) GameState::instance->saveData.AddCoins(math::SaturatingMultiply(coins, effectiveMultiplier_));
  UpdateCoinsText();
}

void ComboRewards::IncreaseMultiplier(bool enemy) {
  ++multiplier_;
  multiplierDischargeProgress_ = game_.multiplierDischargeTime;
  effectiveMultiplier_ = std::max(1, multiplier_);
  UpdateCoinsText();
  UpdateMultiplierSplash(enemy);
  if (GameState::instance) {
    SaveData& save = GameState::instance->saveData;
    save.maxMultiplier = std::max(save.maxMultiplier, multiplier_);
  }
}

void ComboRewards::UpdateMultiplier() {
  if (multiplier_ == 0) return;
  multiplierDischargeProgress_ -= Time::DeltaTime();
  if (multiplierDischargeProgress_ <= 0.0f) ResetMultiplier();
}

void ComboRewards::ResetMultiplier() {
  multiplier_ = 0;
  effectiveMultiplier_ = 1;
  UpdateCoinsText();
  HideMultiplierSplash();
  hasLastMultiplierText_ = false;
  lastMultiplierText_.clear();
}

void ComboRewards::UpdateCoinsText() {
  Text* label = game_.coinsLabel.Get();
  if (!label) return;
  // Built in a kept buffer: a label changing at every kill allocates nothing.
  std::string& text = textScratch_;
  text.assign(GameState::instance ? GameState::instance->GetCoinsText() : "0");
  if (effectiveMultiplier_ >= 2) {
    text += "  ";
    text += TIMES;
    AppendNumber(text, effectiveMultiplier_);
  }
  label->SetText(text);
}

void ComboRewards::UpdateMultiplierSplash(bool enemy) {
  Text* splash = game_.multiplierSplashText.Get();
  const std::vector<GameController::MultiplierLevel>& levelsList = game_.multiplierLevels;
  if (multiplier_ < 2 || levelsList.empty()) {
    HideMultiplierSplash();
    return;
  }
  // Multiplier 2 uses the first level; every multiplier from (levels + 1) upwards the last.
  const int levels = static_cast<int>(levelsList.size());
  const GameController::MultiplierLevel& level = levelsList[static_cast<size_t>(std::min(multiplier_, levels + 1) - 2)];
  const std::string& name = enemy ? level.enemyText : level.obstacleText;
  if (!hasLastMultiplierText_ || name != lastMultiplierText_) rotateSplashMultiplierLeft_ = !rotateSplashMultiplierLeft_;
  lastMultiplierText_ = name;
  hasLastMultiplierText_ = true;
  if (!splash) return;
  std::string& text = textScratch_;
  // The second line counts the kills and smashes of the combo; the factor they earn is the HUD's "×N".
  text.assign(name);
  text += '\n';
  AppendNumber(text, multiplier_);
  text += " in a row";
  splash->SetText(text);
  splash->color = inFury_ ? game_.multiplierSplashFuryColor : level.color;
  splash->GetEntity().SetActive(true);
  float a = game_.multiplierSplashAngleVariation * 0.5f;
  if (rotateSplashMultiplierLeft_) a = -a;
  if (auto* shake = splash->GetComponent<MultiplierSplash>()) {
    shake->StartShake(multiplierSplashBasePosition_, game_.multiplierPositionVariation, a, a,
                      game_.multiplierRandomizationFrequency, game_.multiplierRandomizationFrequencyVariation);
  }
}

void ComboRewards::HideMultiplierSplash() {
  if (Text* splash = game_.multiplierSplashText.Get()) splash->GetEntity().SetActive(false);
}

// --- coin pop-ups ------------------------------------------------------------------------------------

void ComboRewards::ShowCoinsAddedText(Entity& go, int coins) {
  Vec3 p = go.Position() + Vec3(game_.coinsAddedOffset, 0.0f);
  if (const Collider* collider = go.GetComponent<Collider>()) p.y += collider->GetBounds().Extents().y;
  ShowCoinsAddedTextAtPosition({p.x, p.y}, coins);
}

void ComboRewards::ShowCoinsAddedTextAtPosition(Vec2 position, int coins) {
  Entity* popUp = GetCoinsAddedText(position);
  if (!popUp) return;
  if (Text* text = popUp->GetComponentInChildren<Text>(true)) {
    // The coins this destruction paid.
    textScratch_.clear();
    textScratch_.push_back('+');
    AppendNumber(textScratch_, coins);
    text->SetText(textScratch_);
  }
  if (auto* controller = popUp->GetComponent<CoinsAddedTextController>()) {
    controller->StartDisappearTimer([this](Entity* e) { MoveCoinsAddedTextToPool(e); });
  }
}

Entity* ComboRewards::GetCoinsAddedText(Vec2 position) {
  Entity* popUp = nullptr;
  while (!popUp && !coinsAddedTextsPool_.empty()) {
    // Last in, first out.
    popUp = coinsAddedTextsPool_.back().Get();
    coinsAddedTextsPool_.pop_back();
  }
  if (popUp) {
    popUp->SetActive(true);
  } else if (game_.coinsAddedPrefab) {
    popUp = Clone(*game_.coinsAddedPrefab, game_.coinsAddedParent.Get());
    ++coinsAddedTextsMade_;
  }
  if (popUp) popUp->SetLocalPosition(Vec3(position.x, position.y, 0.0f));
  return popUp;
}

void ComboRewards::PrepareCoinsAddedTexts() {
  if (!game_.coinsAddedPrefab) return;
  const Random::KeepSequence keep;  // the game plays the same with them made ahead
  for (int i = static_cast<int>(coinsAddedTextsPool_.size()); i < game_.coinsAddedTextsAhead; ++i) {
    Entity* popUp = Clone(*game_.coinsAddedPrefab, game_.coinsAddedParent.Get());
    popUp->SetActive(false);
    coinsAddedTextsPool_.emplace_back(popUp);
  }
}

void ComboRewards::MoveCoinsAddedTextToPool(Entity* popUp) {
  popUp->SetActive(false);
  coinsAddedTextsPool_.emplace_back(popUp);
}

}  // namespace grondel
