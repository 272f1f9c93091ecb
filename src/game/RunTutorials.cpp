#include "game/RunTutorials.h"

#include "game/GameController.h"
#include "game/TutorialPanel.h"
#include "platform/core/Entity.h"
#include "progress/GameState.h"

namespace grondel {

namespace {

TutorialPanel* PanelOf(const Ref<Entity>& entity) { return entity ? entity->GetComponent<TutorialPanel>() : nullptr; }

}  // namespace

void RunTutorials::SetupTutorials() {
  if (!game_.showTutorials || !GameState::instance) return;
  const GameState& game = *GameState::instance;
  if (game.showJumpTutorial) {
    jumpTutorialActive_ = !game.saveData.jumpTutorialCompleted;
    attackTutorialActive_ = !game.saveData.attackTutorialCompleted;
    if (jumpTutorialActive_) {
      if (TutorialPanel* panel = PanelOf(game_.jumpTutorialPanel)) panel->ShowTutorial(game_.jumpsToCompleteTutorial);
    }
  } else {
    jumpTutorialActive_ = false;
    attackTutorialActive_ = !game.saveData.attackTutorialCompleted;
  }
  if (attackTutorialActive_) {
    if (TutorialPanel* panel = PanelOf(game_.attackTutorialPanel)) panel->ShowTutorial(game_.attacksToCompleteTutorial);
  }
}

void RunTutorials::OnJump() {
  if (!GameState::instance) return;
  UpdateTutorial(jumpTutorialActive_, game_.jumpsToCompleteTutorial, game_.jumpTutorialPanel.Get(),
                 GameState::instance->saveData.jumpTutorialCompleted);
}

void RunTutorials::OnAttack() {
  if (!GameState::instance) return;
  UpdateTutorial(attackTutorialActive_, game_.attacksToCompleteTutorial, game_.attackTutorialPanel.Get(),
                 GameState::instance->saveData.attackTutorialCompleted);
}

void RunTutorials::HideActiveTutorials() {
  if (attackTutorialActive_) {
    if (TutorialPanel* panel = PanelOf(game_.attackTutorialPanel)) panel->HideTutorial();
  }
  if (jumpTutorialActive_) {
    if (TutorialPanel* panel = PanelOf(game_.jumpTutorialPanel)) panel->HideTutorial();
  }
}

void RunTutorials::UpdateTutorial(bool& isTutorialActive, int& stepsLeft, Entity* panel, bool& isTutorialCompleted) {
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

}  // namespace grondel
