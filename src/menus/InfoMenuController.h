#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/EntityDesc.h"
#include "transition/SceneTransition.h"

namespace grondel {

class AudioClip;
class Button;
class Entity;
class Text;

/// The scene "Info Menu": the player's lifetime statistics from the save record, and the reset of all
/// progress behind a yes-or-no question. The hero stands beside the board and shows his lives. The back
/// button (or the back key, Escape on desktops) returns to "Main" through a fade; while the question is
/// open the back key closes the question instead.
class InfoMenuController : public Component {
  GRONDEL_COMPONENT(InfoMenuController)
 public:
  /// The menu's canvas: locked once the player leaves.
  Ref<Entity> infoMenu;
  Ref<Button> backButton;
  Ref<Button> resetButton;
  Ref<Text> coinsLabel;
  Ref<Text> totalCoinsLabel;
  Ref<Text> killedEnemiesLabel;
  Ref<Text> destroyedObstaclesLabel;
  Ref<Text> distanceTraveledLabel;
  Ref<Text> recordDistanceTraveledLabel;
  Ref<Text> maxMultiplierLabel;
  AudioClip* clickSfx = nullptr;
  /// The reset question with its two answers.
  Ref<Entity> resetPanel;
  Ref<Button> yesButton;
  Ref<Button> noButton;
  /// Fades: a clone of the template under the parent, in and out over `fadeDuration` seconds.
  Ref<Entity> fadeImageParent;
  const Template* fadeImagePrefab = nullptr;
  float fadeDuration = 1.0f;
  Color fadeInColor = Color::Black();
  Color fadeOutColor = Color::White();

  void OnSetup() override;
  void FrameStep() override;

  void OnBackButton();
  void OnResetButton();
  void OnYesButton();
  void OnNoButton();

  /// Fills the labels from the save record.
  void UpdateInfo();
  void ShowResetPanel();
  void HideResetPanel();
  void LockUi();

  bool IsInResetQuestion() const { return inResetQuestion_; }
  bool IsUiLocked() const { return uiLocked_; }

 private:
  void ConnectButtons();

  bool inResetQuestion_ = false;
  bool uiLocked_ = false;
  /// The fade in, and the fade out to "Main", which opens with the skills fade.
  SceneTransition transition_;
};

}  // namespace grondel
