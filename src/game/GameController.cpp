#include "game/GameController.h"

#include <chrono>

#include "adversaries/Destructor.h"
#include "game/EndOfRunPanel.h"
#include "game/FullScreenText.h"
#include "hero/GrondelController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/EntityDesc.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"
#include "world/SpawnController.h"

namespace grondel {

void GameController::MultiplierLevel::Describe(TypeBuilder<MultiplierLevel>& t) {
  t.Field("enemyText", &MultiplierLevel::enemyText)
      .Field("obstacleText", &MultiplierLevel::obstacleText)
      .Field("color", &MultiplierLevel::color);
}

void GameController::Describe(TypeBuilder<GameController>& t) {
  t.Field("spawnController", &GameController::spawnController)
      .Field("worldSize", &GameController::worldSize)
      .Field("gameOverInputCooldown", &GameController::gameOverInputCooldown)
      .Field("multiplierDischargeTime", &GameController::multiplierDischargeTime)
      .Field("multiplierLevels", &GameController::multiplierLevels)
      .Field("multiplierSplashText", &GameController::multiplierSplashText)
      .Field("multiplierSplashAngleVariation", &GameController::multiplierSplashAngleVariation)
      .Field("multiplierPositionVariation", &GameController::multiplierPositionVariation)
      .Field("multiplierRandomizationFrequency", &GameController::multiplierRandomizationFrequency)
      .Field("multiplierRandomizationFrequencyVariation", &GameController::multiplierRandomizationFrequencyVariation)
      .Field("multiplierSplashFuryColor", &GameController::multiplierSplashFuryColor)
      .Field("backgroundController", &GameController::backgroundController)
      .Field("groundController", &GameController::groundController)
      .Field("groundLayerMask", &GameController::groundLayerMask)
      .Field("objectsToSitDown", &GameController::objectsToSitDown)
      .Field("nemesis", &GameController::nemesis, Carrying("NemesisController"))
      .Field("nemesisSkipTimeScale", &GameController::nemesisSkipTimeScale)
      .Field("restartIntroTimeScale", &GameController::restartIntroTimeScale)
      .Field("baseSpeed", &GameController::baseSpeed)
      .Field("mainMenu", &GameController::mainMenu)
      .Field("mainMenuFadeOutTime", &GameController::mainMenuFadeOutTime)
      .Field("playButton", &GameController::playButton)
      .Field("skillsButton", &GameController::skillsButton)
      .Field("infoButton", &GameController::infoButton)
      .Field("pauseButton", &GameController::pauseButton)
      .Field("pausePanel", &GameController::pausePanel)
      .Field("pauseMainMenuButton", &GameController::pauseMainMenuButton)
      .Field("sfxButton", &GameController::sfxButton)
      .Field("musicButton", &GameController::musicButton)
      .Field("upgradeAvailableIndicator", &GameController::upgradeAvailableIndicator)
      .Field("clickSfx", &GameController::clickSfx)
      .Field("recordRunDistanceLabel", &GameController::recordRunDistanceLabel)
      .Field("menuCoinsLabel", &GameController::menuCoinsLabel)
      .Field("fastForwardIcon", &GameController::fastForwardIcon)
      .Field("infoPanel", &GameController::infoPanel)
      .Field("infoPanelShowDelay", &GameController::infoPanelShowDelay)
      .Field("coinsLabel", &GameController::coinsLabel)
      .Field("distanceLabel", &GameController::distanceLabel)
      .Field("coinsAddedParent", &GameController::coinsAddedParent)
      .Field("coinsAddedPrefab", &GameController::coinsAddedPrefab, Carrying("CoinsAddedTextController"))
      .Field("coinsAddedOffset", &GameController::coinsAddedOffset)
      .Field("coinsAddedTextsAhead", &GameController::coinsAddedTextsAhead, 0, 64)
      .Field("fadeImageParent", &GameController::fadeImageParent)
      .Field("fadeImagePrefab", &GameController::fadeImagePrefab)
      .Field("firstFadeInDuration", &GameController::firstFadeInDuration)
      .Field("gameOverFadeInDuration", &GameController::gameOverFadeInDuration)
      .Field("gameOverFadeOutDuration", &GameController::gameOverFadeOutDuration)
      .Field("skillsFadeDuration", &GameController::skillsFadeDuration)
      .Field("firstFadeInColor", &GameController::firstFadeInColor)
      .Field("skillsFadeInColor", &GameController::skillsFadeInColor)
      .Field("gameOverFadeInColor", &GameController::gameOverFadeInColor)
      .Field("gameOverFadeOutColor", &GameController::gameOverFadeOutColor)
      .Field("skillsFadeOutColor", &GameController::skillsFadeOutColor)
      .Field("showTutorials", &GameController::showTutorials)
      .Field("jumpTutorialPanel", &GameController::jumpTutorialPanel)
      .Field("attackTutorialPanel", &GameController::attackTutorialPanel)
      .Field("jumpsToCompleteTutorial", &GameController::jumpsToCompleteTutorial)
      .Field("attacksToCompleteTutorial", &GameController::attacksToCompleteTutorial)
      .Field("fsTextPanel", &GameController::fsTextPanel)
      .Field("endOfRunPanel", &GameController::endOfRunPanel);
  t.Operation("StartRun", &GameController::StartRun)
      .Operation("OnShowInfoPanelDelay", &GameController::OnShowInfoPanelDelay)
      .Operation("HideInfoPanel", &GameController::HideInfoPanel)
      .Operation("OnPlayButton", &GameController::OnPlayButton)
      .Operation("OnSkillsButton", &GameController::OnSkillsButton)
      .Operation("OnInfoButton", &GameController::OnInfoButton)
      .Operation("OnPauseButton", &GameController::OnPauseButton)
      .Operation("OnPauseMainMenuButton", &GameController::OnPauseMainMenuButton);
  t.OnePerScene();
  // The world and the hero it runs; they reach one another through it.
  t.NeedsInScene({"GrondelController", "GroundController", "SpawnController", "BackgroundController", "CameraController"});
}
GRONDEL_REGISTER_COMPONENT(GameController);

// --- creation and set-up -----------------------------------------------------------------------------

void GameController::OnCreate() {
  instance = this;
  links_.Attach();
  // The world rests until the run starts, whatever the last scene left.
  WorldSpeed::Reset();
  // The progress is the program's (ProgramServices), made before any scene.
  if (GameData::instance) GameData::instance->UpdateSkillLevels();
}

void GameController::OnDestroy() {
  links_.Detach();
  if (instance != this) return;
  instance = nullptr;
  WorldSpeed::Reset();
}

void GameController::OnSetup() {
  // The pieces of this scene are made before anything can break.
  Destructor::SetupDebrisPool();
  transition_.SetFadeImage(fadeImagePrefab, fadeImageParent.Get());
  flow_.SetupArrival();
  transition_.FadeInOnArrival({{{firstFadeInColor, firstFadeInDuration},
                                {skillsFadeInColor, skillsFadeDuration},
                                {gameOverFadeInColor, gameOverFadeInDuration}}});
  flow_.SetupMainMenu();
  if (GroundController* ground = groundController.Get()) {
    groundWiring_.Start(*ground, spawnController.Get(), backgroundController.Get(), worldSize);
  }
  SitGrondelOnTheGround();
  SitObjectsOnTheGround();
  // What a run spawns is made before it starts.
  if (GroundController* ground = groundController.Get()) {
    const auto start = std::chrono::steady_clock::now();
    const long before = ClonePool::Get().Made();
    if (SpawnController* spawner = spawnController.Get()) spawner->PrepareClones(ground->GetEnvironments());
    ground->PrepareTiles();
    combo_.PrepareCoinsAddedTexts();
    if (BackgroundController* background = backgroundController.Get()) background->PrepareObjects(ground->GetEnvironments());
    Log::Info("spawn: ", ClonePool::Get().Made() - before, " clones made ahead in ",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), " ms");
  }
  combo_.Setup();
  // What the fury first draws (its glow, the slowed world's tint) would have the GL driver make its
  // programs in the middle of a run: every kind of draw is made once now, off screen.
  if (RenderSystem* render = Engine::Get().GetSystem<RenderSystem>()) render->WarmUpDevice();
}

void GameController::SitGrondelOnTheGround() {
  SpawnController* spawner = spawnController.Get();
  if (spawner && GrondelController::instance) spawner->SitObjectOnTheGround(GrondelController::instance->GetEntity());
}

void GameController::SitObjectsOnTheGround() {
  SpawnController* spawner = spawnController.Get();
  if (!spawner) return;
  for (const Ref<Entity>& o : objectsToSitDown) {
    if (Entity* e = o.Get()) spawner->SitObjectOnTheGround(*e);
  }
}

// --- steps and the calls of the rest of the game -----------------------------------------------------

void GameController::FrameStep() { flow_.FrameStep(); }

void GameController::OnApplicationPause(bool paused) { flow_.OnApplicationPause(paused); }

void GameController::OnApplicationQuit() { flow_.OnApplicationQuit(); }

void GameController::StartRun() { flow_.StartRun(); }

void GameController::OnFury(bool enabled) {
  flow_.OnFury(enabled);
  combo_.OnFury(enabled);
}

// Null when there is no ground or its list of environments is empty; callers have to test the
// result.
const EnvironmentType* GameController::GetCurrentEnvironment() const {
  const GroundController* ground = groundController.Get();
  return ground && !ground->GetEnvironments().empty() ? &ground->GetEnvironment() : nullptr;
}

}  // namespace grondel
