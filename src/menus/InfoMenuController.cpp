#include "menus/InfoMenuController.h"

#include <string>

#include "hero/GrondelController.h"
#include "menus/MenuUi.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

void InfoMenuController::Describe(TypeBuilder<InfoMenuController>& t) {
  t.Field("infoMenu", &InfoMenuController::infoMenu)
      .Field("backButton", &InfoMenuController::backButton)
      .Field("resetButton", &InfoMenuController::resetButton)
      .Field("coinsLabel", &InfoMenuController::coinsLabel)
      .Field("totalCoinsLabel", &InfoMenuController::totalCoinsLabel)
      .Field("killedEnemiesLabel", &InfoMenuController::killedEnemiesLabel)
      .Field("destroyedObstaclesLabel", &InfoMenuController::destroyedObstaclesLabel)
      .Field("distanceTraveledLabel", &InfoMenuController::distanceTraveledLabel)
      .Field("recordDistanceTraveledLabel", &InfoMenuController::recordDistanceTraveledLabel)
      .Field("maxMultiplierLabel", &InfoMenuController::maxMultiplierLabel)
      .Field("clickSfx", &InfoMenuController::clickSfx)
      .Field("resetPanel", &InfoMenuController::resetPanel)
      .Field("yesButton", &InfoMenuController::yesButton)
      .Field("noButton", &InfoMenuController::noButton)
      .Field("fadeImageParent", &InfoMenuController::fadeImageParent)
      .Field("fadeImagePrefab", &InfoMenuController::fadeImagePrefab)
      .Field("fadeDuration", &InfoMenuController::fadeDuration)
      .Field("fadeInColor", &InfoMenuController::fadeInColor)
      .Field("fadeOutColor", &InfoMenuController::fadeOutColor);
  t.Operation("OnBackButton", &InfoMenuController::OnBackButton)
      .Operation("OnResetButton", &InfoMenuController::OnResetButton)
      .Operation("OnYesButton", &InfoMenuController::OnYesButton)
      .Operation("OnNoButton", &InfoMenuController::OnNoButton);
}
GRONDEL_REGISTER_COMPONENT(InfoMenuController);

void InfoMenuController::OnSetup() {
  transition_.SetFadeImage(fadeImagePrefab, fadeImageParent.Get());
  transition_.FadeIn({fadeInColor, fadeDuration});
  UpdateInfo();
  ConnectButtons();
  if (GrondelController* hero = GrondelController::instance) {
    hero->SkillsMenuMode();
    hero->ShowSkill(SkillType::Lives);
  }
}

void InfoMenuController::FrameStep() {
  // The back key (a phone's back key arrives as Escape) closes the question first, then leaves. Pressed
  // again during the fade out, it starts another fade out that ends in the same load.
  if (!Input::GetKeyDown(Key::Escape) && !Input::GetKeyDown(Key::PadB)) return;
  if (inResetQuestion_) {
    OnNoButton();
  } else {
    OnBackButton();
  }
}

void InfoMenuController::ConnectButtons() {
  // Each button is optional, so a scene without the reset question still gets a working back
  // button.
  if (Button* b = backButton.Get()) b->onClick.Subscribe(this, &InfoMenuController::OnBackButton);
  if (Button* b = resetButton.Get()) b->onClick.Subscribe(this, &InfoMenuController::OnResetButton);
  if (Button* b = yesButton.Get()) b->onClick.Subscribe(this, &InfoMenuController::OnYesButton);
  if (Button* b = noButton.Get()) b->onClick.Subscribe(this, &InfoMenuController::OnNoButton);
}

namespace {

// A label that is not set is skipped, so a scene can leave out some of the figures.
void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->SetText(text);
}

/// What a label shows ("-" without the label), for the log.
std::string Shown(const Ref<Text>& label) {
  const Text* t = label.Get();
  return t ? t->GetText() : std::string("-");
}

}  // namespace

void InfoMenuController::UpdateInfo() {
  const GameState* state = GameState::instance;
  const GameData* data = GameData::instance;
  if (!state || !data) return;
  const SaveData& save = state->saveData;
  SetLabel(coinsLabel, state->GetCoinsText());
  SetLabel(totalCoinsLabel, state->GetTotalCoinsText());
  SetLabel(killedEnemiesLabel, std::to_string(save.killedEnemies));
  SetLabel(destroyedObstaclesLabel, std::to_string(save.destroyedObstacles));
  SetLabel(distanceTraveledLabel, data->GetTraveledDistanceTextWithoutUnit(save.tilesTraveled));
  SetLabel(recordDistanceTraveledLabel, data->GetTraveledDistanceTextWithoutUnit(save.recordRunTilesTraveled));
  SetLabel(maxMultiplierLabel, "\xC3\x97" + std::to_string(save.maxMultiplier));
  // The board as the player reads it, in the log too (headless checks read the figures there).
  Log::Info("info menu: coins ", Shown(coinsLabel), ", total coins ", Shown(totalCoinsLabel), ", enemies ",
            Shown(killedEnemiesLabel), ", obstacles ", Shown(destroyedObstaclesLabel), ", distance ",
            Shown(distanceTraveledLabel), ", record ", Shown(recordDistanceTraveledLabel), ", multiplier ",
            Shown(maxMultiplierLabel));
}

void InfoMenuController::OnResetButton() {
  menu_ui::PlayUiSfx(*this, clickSfx);
  ShowResetPanel();
}

void InfoMenuController::OnNoButton() {
  menu_ui::PlayUiSfx(*this, clickSfx);
  HideResetPanel();
}

void InfoMenuController::OnYesButton() {
  menu_ui::PlayUiSfx(*this, clickSfx);
  if (GameState* state = GameState::instance) {
    state->ResetProgress();
    // The jump is gone with the reset, so its hint must not come back in the next runs.
    state->showJumpTutorial = false;
    if (!state->Save()) Log::Warning("info menu: the progress reset is not on disk yet; the next save writes it");
  }
  UpdateInfo();
  HideResetPanel();
}

void InfoMenuController::ShowResetPanel() {
  if (Entity* panel = resetPanel.Get()) panel->SetActive(true);
  // Set even when there is no panel, so Escape then answers "no" first and leaves on the next
  // press.
  inResetQuestion_ = true;
}

void InfoMenuController::HideResetPanel() {
  if (Entity* panel = resetPanel.Get()) panel->SetActive(false);
  inResetQuestion_ = false;
}

void InfoMenuController::OnBackButton() {
  menu_ui::PlayUiSfx(*this, clickSfx);
  LockUi();
  // "Main" opens with the skills fade.
  transition_.LeaveFor("Main", {fadeOutColor, fadeDuration}, {.arrival = GameState::MainFadeType::Skills});
}

void InfoMenuController::LockUi() {
  uiLocked_ = true;
  menu_ui::LockUi(infoMenu.Get());
}

}  // namespace grondel
