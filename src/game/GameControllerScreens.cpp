// GameController: the tutorials, the screen fades and the full-screen texts.

#include <string>

#include "game/FadeController.h"
#include "game/FullScreenText.h"
#include "game/GameController.h"
#include "game/TutorialPanel.h"
#include "platform/core/Engine.h"
#include "platform/scene/EntityDesc.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "world/GroundController.h"

namespace grondel {

namespace {

// Null for an unset reference as well as for an entity without a TutorialPanel; the callers then
// skip the display while the tutorial itself stays active.
TutorialPanel* PanelOf(const Ref<Entity>& entity) { return entity ? entity->GetComponent<TutorialPanel>() : nullptr; }

}  // namespace

// --- tutorials ---------------------------------------------------------------------------------------

void GameController::SetupTutorials() {
  if (!showTutorials || !GameState::instance) return;
  const GameState& game = *GameState::instance;
  // With showJumpTutorial set, both tutorials can be active at once, each unless already
  // completed. Otherwise the jump tutorial is off whatever the record says, and only the attack
  // tutorial can run.
  if (game.showJumpTutorial) {
    jumpTutorialActive_ = !game.saveData.jumpTutorialCompleted;
    attackTutorialActive_ = !game.saveData.attackTutorialCompleted;
    if (jumpTutorialActive_) {
      if (TutorialPanel* panel = PanelOf(jumpTutorialPanel)) panel->ShowTutorial(jumpsToCompleteTutorial);
    }
  } else {
    jumpTutorialActive_ = false;
    attackTutorialActive_ = !game.saveData.attackTutorialCompleted;
  }
  if (attackTutorialActive_) {
    if (TutorialPanel* panel = PanelOf(attackTutorialPanel)) panel->ShowTutorial(attacksToCompleteTutorial);
  }
}

// The flag, the count and the record's completion mark are passed by reference, so UpdateTutorial
// changes them directly. The GameState check must come first because the mark lives in its record.
void GameController::OnJump() {
  if (!GameState::instance) return;
  UpdateTutorial(jumpTutorialActive_, jumpsToCompleteTutorial, jumpTutorialPanel.Get(),
                 GameState::instance->saveData.jumpTutorialCompleted);
}

void GameController::OnAttack() {
  if (!GameState::instance) return;
  UpdateTutorial(attackTutorialActive_, attacksToCompleteTutorial, attackTutorialPanel.Get(),
                 GameState::instance->saveData.attackTutorialCompleted);
}

// With 2 steps left, the first call shows 1 remaining and the second hides the panel and marks the
// tutorial completed. A count that starts at 0 or below completes on the first step. A missing
// panel doesn't stop the counting.
void GameController::UpdateTutorial(bool& isTutorialActive, int& stepsLeft, Entity* panel, bool& isTutorialCompleted) {
  // Later jumps and attacks end here, so a finished tutorial's count goes no lower.
  if (!isTutorialActive) return;
  --stepsLeft;
  TutorialPanel* tutorial = panel ? panel->GetComponent<TutorialPanel>() : nullptr;
  if (stepsLeft > 0) {
    if (tutorial) tutorial->SetRemainingSteps(stepsLeft);
    return;
  }
  if (tutorial) tutorial->HideTutorial();
  isTutorialActive = false;
  // Written with the record at the next save, at game over.
  isTutorialCompleted = true;
}

// --- fades -------------------------------------------------------------------------------------------

FadeController* GameController::CreateFadeObject() {
  // Each fade gets its own clone of the image. Without a template the result is null, which the
  // callers must check.
  if (!fadeImagePrefab) return nullptr;
  Entity* e = Clone(*fadeImagePrefab, fadeImageParent.Get());
  return e->GetComponent<FadeController>();
}

// Without a fade image this does nothing and returns null, so the scene is simply visible from the
// start.
FadeController* GameController::CreateFadeIn(Color color, float duration) {
  FadeController* fade = CreateFadeObject();
  if (fade) fade->FadeIn(color, duration);
  return fade;
}

// The handler either moves into the fade, to run when it ends, or is called right here, before
// this function returns. Callers must therefore have everything the handler uses ready beforehand,
// and a null result means it has already run.
FadeController* GameController::CreateFadeOutWith(Color color, float duration, std::function<void()> onFadeOut) {
  FadeController* fade = CreateFadeObject();
  if (fade) {
    fade->FadeOut(color, duration, std::move(onFadeOut));
  } else {
    // Without a fade image the scene still changes.
    onFadeOut();
  }
  return fade;
}

// --- full-screen texts -------------------------------------------------------------------------------

void GameController::SetFullScreenText(const std::string& text, float duration) {
  if (FullScreenText* panel = fsTextPanel.Get()) panel->ShowText(text, duration);
}

// Duration 0 brings the sign up without the fade-in that the end-of-run texts get.
void GameController::SetPauseFullScreenText() { SetFullScreenText("<size=30><b>| |</b></size>", 0.0f); }

void GameController::HidePauseFullScreenText() {
  if (FullScreenText* panel = fsTextPanel.Get()) panel->HideText(0.5f);
}

namespace {

std::string LastRunDistanceText(const GroundController* ground) {
  // The ground counts the run's tiles; without it the run has covered none.
  const int tiles = ground ? ground->GetLastRunTilesTraveled() : 0;
  return GameData::instance ? GameData::instance->GetTraveledDistanceTextWithUnit(tiles) : std::string("0 m");
}

}  // namespace

int GameController::GetRunCoins() const {
  if (!GameState::instance || (state_ != State::GameOver && state_ != State::Restarting)) return 0;
  return GameState::instance->saveData.totalCoins - totalCoinsAtStart_;
}

const Skill* GameController::GetAffordableSkill() const {
  if (!GameData::instance || !GameState::instance) return nullptr;
  GameData& data = *GameData::instance;
  const int coins = GameState::instance->saveData.coins;
  data.UpdateSkillLevels();
  if (data.jump.CanAffordNextLevel(coins)) return &data.jump;
  const Skill* cheapest = nullptr;
  for (const Skill* skill : data.GetSkills()) {
    if (!skill->CanAffordNextLevel(coins)) continue;
    if (!cheapest || skill->GetNextLevelCost() < cheapest->GetNextLevelCost()) cheapest = skill;
  }
  return cheapest;
}

void GameController::SetGameOverFullScreenText() {
  SetFullScreenText("<size=30>" + LastRunDistanceText(groundController.Get()) + "</size>\ntap to continue", gameOverInputCooldown);
}

void GameController::SetVictoryFullScreenText() {
  SetFullScreenText("<size=30>Victory!</size>\n<size=30>" + LastRunDistanceText(groundController.Get()) + "</size>\ntap to continue",
                    gameOverInputCooldown);
}

}  // namespace grondel
