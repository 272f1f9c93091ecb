#include "game/GameController.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "adversaries/Destructor.h"
#include "adversaries/EnemyController.h"
#include "audio/AudioController.h"
#include "game/CoinsAddedTextController.h"
#include "game/EndOfRunPanel.h"
#include "game/FadeController.h"
#include "game/FullScreenText.h"
#include "game/MultiplierSplash.h"
#include "game/OptionToggleButton.h"
#include "game/TutorialPanel.h"
#include "game/UiGroupFade.h"
#include "hero/GrondelController.h"
#include "platform/audio/AudioClip.h"
#include "platform/app/Device.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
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

namespace {

constexpr const char* SKILLS_MENU_SCENE = "Skills Menu";
constexpr const char* INFO_MENU_SCENE = "Info Menu";

bool AnyTouch() { return Input::TouchCount() > 0; }

/// The audio controller, when the scene has one (it outlives the scene).
AudioController* Audio() { return AudioController::instance; }

void PlayUiSfx(const AudioClip* clip) {
  if (AudioController* audio = Audio()) audio->PlayUiSfx(clip);
}

}  // namespace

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
  SetupFadeIn();
  SetupMainMenu();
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
    PrepareCoinsAddedTexts();
    if (BackgroundController* background = backgroundController.Get()) background->PrepareObjects(ground->GetEnvironments());
    Log::Info("spawn: ", ClonePool::Get().Made() - before, " clones made ahead in ",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), " ms");
  }
  if (Text* splash = multiplierSplashText.Get()) {
    const Vec3 p = splash->GetEntity().Position();
    multiplierSplashBasePosition_ = {p.x, p.y};
  }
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

void GameController::SetupFadeIn() {
  if (!GameState::instance) return;
  openedAfterRestart_ = GameState::instance->mainFadeType == GameState::MainFadeType::GameOver;
  switch (GameState::instance->mainFadeType) {
    case GameState::MainFadeType::First: CreateFadeIn(firstFadeInColor, firstFadeInDuration); break;
    case GameState::MainFadeType::Skills: CreateFadeIn(skillsFadeInColor, skillsFadeDuration); break;
    case GameState::MainFadeType::GameOver: CreateFadeIn(gameOverFadeInColor, gameOverFadeInDuration); break;
  }
}

void GameController::SetupMainMenu() {
  if (Button* b = playButton.Get()) b->onClick.Subscribe(this, &GameController::OnPlayButton);
  if (Button* b = skillsButton.Get()) b->onClick.Subscribe(this, &GameController::OnSkillsButton);
  if (Button* b = infoButton.Get()) b->onClick.Subscribe(this, &GameController::OnInfoButton);
  if (Button* b = pauseButton.Get()) {
    b->onClick.Subscribe(this, &GameController::OnPauseButton);
    b->GetEntity().SetActive(false);
  }
  if (Button* b = pauseMainMenuButton.Get()) {
    b->onClick.Subscribe(this, &GameController::OnPauseMainMenuButton);
    // A phone leaves an app by its own means; the panel there only resumes.
    b->GetEntity().SetActive(Device::IsDesktop());
  }
  const SaveData* save = GameState::instance ? &GameState::instance->saveData : nullptr;
  if (Button* b = sfxButton.Get()) {
    if (auto* toggle = b->GetComponent<OptionToggleButton>()) {
      toggle->Init(save ? save->sfxEnabled : true, [this](bool on) { OnSfxButton(on); });
    }
  }
  if (Button* b = musicButton.Get()) {
    if (auto* toggle = b->GetComponent<OptionToggleButton>()) {
      toggle->Init(save ? save->musicEnabled : true, [this](bool on) { OnMusicButton(on); });
    }
  }
  if (upgradeAvailableIndicator && GameData::instance && GameData::instance->CanAnySkillBeUpgraded()) {
    upgradeAvailableIndicator->SetActive(true);
  }
  if (recordRunDistanceLabel && GameData::instance && save) {
    recordRunDistanceLabel->SetText(GameData::instance->GetTraveledDistanceTextWithUnit(save->recordRunTilesTraveled));
  }
  if (menuCoinsLabel && GameState::instance) menuCoinsLabel->SetText(GameState::instance->GetCoinsText());
}

// --- frame step --------------------------------------------------------------------------------------

void GameController::FrameStep() {
  switch (state_) {
    case State::Menu: break;
    case State::Starting: UpdateStartingState(); break;
    case State::Run:
      WorldSpeed::Set(baseSpeed * speed_);
      UpdateMainMenu();
      UpdateMultiplier();
      UpdateDistanceText();
      // On desktops Escape, P or a gamepad's Start pauses a run as the application pause does.
      if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::PadStart)) Pause();
      break;
    case State::Paused: UpdatePause(); break;
    case State::GameOver: UpdateGameRestart(); break;
    case State::Restarting: break;
  }
}

const EnvironmentType* GameController::GetCurrentEnvironment() const {
  const GroundController* ground = groundController.Get();
  return ground && !ground->GetEnvironments().empty() ? &ground->GetEnvironment() : nullptr;
}

// --- main menu and the intro -------------------------------------------------------------------------

void GameController::OnPlayButton() {
  PlayUiSfx(clickSfx);
  StartGame();
}

void GameController::StartGame() {
  LockMainMenu();
  state_ = State::Starting;
  // The nemesis throws its rock at the seated hero; the hero's hit animation then starts the run.
  if (EnemyController* n = nemesis ? nemesis->GetComponent<EnemyController>() : nullptr) n->OnStartGame();
  if (fastForwardIcon) fastForwardIcon->SetActive(true);
}

void GameController::LockMainMenu() {
  if (mainMenu) {
    if (Canvas* canvas = mainMenu->GetComponent<Canvas>()) canvas->inputEnabled = false;
  }
}

void GameController::UnlockMainMenu() {
  if (mainMenu) {
    if (Canvas* canvas = mainMenu->GetComponent<Canvas>()) canvas->inputEnabled = true;
  }
}

void GameController::UpdateStartingState() {
  const bool held = AnyTouch() || Input::AnyKey();
  const float s = held ? nemesisSkipTimeScale : openedAfterRestart_ ? restartIntroTimeScale : 1.0f;
  Time::SetTimeScale(s);
  if (AudioController* audio = Audio()) {
    audio->SetGrondelVoiceSfxPitchAndVolume(s, 0.3f);
    audio->SetMiscSfxPitchAndVolume(s, 1.0f);
  }
}

void GameController::StartRun() {
  // Only the intro's end starts a run: a second hit animation, or a contact in the menu, must not.
  if (state_ != State::Starting) return;
  state_ = State::Run;
  Log::Info("run: started");
  Time::SetTimeScale(1.0f);
  runStartedAt_ = Time::UnscaledNow();
  furiesInRun_ = 0;
  Log::Info("run: started at frame ", Time::FrameCount());
  if (AudioController* audio = Audio()) {
    audio->SetGrondelVoiceSfxPitchAndVolume(1.0f, 1.0f);
    audio->SetMiscSfxPitchAndVolume(1.0f, 1.0f);
  }
  if (GameData::instance && GameState::instance) {
    const GameData& data = *GameData::instance;
    speed_ = data.speed.GetSpeed(data.GetSkillLevel(SkillType::Speed, GameState::instance->saveData));
  }
  if (GameState::instance) {
    recordTilesAtStart_ = GameState::instance->saveData.recordRunTilesTraveled;
    totalCoinsAtStart_ = GameState::instance->saveData.totalCoins;
  }
  WorldSpeed::Set(speed_ * baseSpeed);
  if (GrondelController* hero = GrondelController::instance) hero->StartGame();
  if (GroundController* ground = groundController.Get()) ground->OnStartGame();
  if (BackgroundController* background = backgroundController.Get()) background->OnStartGame();
  if (SpawnController* spawner = spawnController.Get()) spawner->OnStartGame();
  SetupTutorials();
  Invoke("OnShowInfoPanelDelay", infoPanelShowDelay);
  if (AudioController* audio = Audio()) audio->PlayMusic(AudioController::RUN_MUSIC_INDEX);
  if (fastForwardIcon) fastForwardIcon->SetActive(false);
  if (pauseButton) pauseButton->GetEntity().SetActive(true);
  if (UiGroupFade* fade = mainMenu ? mainMenu->GetComponent<UiGroupFade>() : nullptr) fade->FadeOut(mainMenuFadeOutTime);
}

void GameController::OnShowInfoPanelDelay() {
  if (state_ == State::Run) ShowInfoPanel();
}

void GameController::ShowInfoPanel() {
  UpdateCoinsText();
  UpdateDistanceText();
  if (infoPanel) infoPanel->SetActive(true);
}

void GameController::HideInfoPanel() {
  if (infoPanel) infoPanel->SetActive(false);
}

void GameController::UpdateMainMenu() {
  if (!scrollMainMenu_) return;
  Entity* menu = mainMenu.Get();
  if (!menu) {
    scrollMainMenu_ = false;
    return;
  }
  Vec3 p = menu->LocalPosition();
  p.x -= WorldSpeed::Get() * Time::DeltaTime();
  menu->SetLocalPosition(p);
  if (menu->Position().x < -worldSize.x) {
    scrollMainMenu_ = false;
    Destroy(menu);
  }
}

// --- pause -------------------------------------------------------------------------------------------

void GameController::OnApplicationPause(bool paused) {
  // Coming back changes nothing: the game waits for the player's touch.
  if (paused) Pause();
}

void GameController::Pause() {
  if (state_ != State::Run) return;
  if (AudioController* audio = Audio()) audio->OnPause();
  timeScaleBeforePause_ = Time::TimeScale();
  Time::SetTimeScale(0.0f);
  state_ = State::Paused;
  pauseFrame_ = Time::FrameCount();
  SetPauseFullScreenText();
  if (pausePanel) pausePanel->SetActive(true);
}

void GameController::UpdatePause() {
  if (Time::FrameCount() == pauseFrame_) return;
  // A touch on the main menu button is that button's; any other touch or key ends the pause.
  if (const Button* menu = pauseMainMenuButton.Get(); menu && menu->GetEntity().IsActiveInHierarchy()) {
    for (const Touch& touch : Input::Touches()) {
      if (menu->Contains(touch.position)) return;
    }
  }
  if (AnyTouch() || Input::AnyKeyDown()) Unpause();
}

void GameController::Unpause() {
  state_ = State::Run;
  HidePauseFullScreenText();
  if (pausePanel) pausePanel->SetActive(false);
  // The touch that ends the pause is not also a jump or an attack.
  if (GrondelController* hero = GrondelController::instance) hero->SkipInputFrame();
  Time::SetTimeScale(timeScaleBeforePause_);
  if (AudioController* audio = Audio()) audio->OnUnpause();
}

void GameController::OnPauseButton() { Pause(); }

bool GameController::IsOnRunControl(Vec2 screen) const {
  const Button* button = pauseButton.Get();
  return button && button->GetEntity().IsActiveInHierarchy() && button->Contains(screen);
}

void GameController::OnPauseMainMenuButton() {
  if (state_ != State::Paused) return;
  PlayUiSfx(clickSfx);
  // The run ends where it stands: its distance counts for the record, and its coins are saved.
  state_ = State::Restarting;
  if (GroundController* ground = groundController.Get()) ground->OnGameOver();
  if (GameState::instance) {
    GameState::instance->Save();
    GameState::instance->mainFadeType = GameState::MainFadeType::GameOver;
  }
  if (AudioController* audio = Audio()) audio->OnUnpause();
  Time::SetTimeScale(1.0f);
  if (GrondelController* hero = GrondelController::instance) hero->LeavingMainScene();
  ReloadActiveScene();
}

// --- game over and the restart -----------------------------------------------------------------------

void GameController::OnGameOver(bool finalEnemyKilled) {
  state_ = State::GameOver;
  speed_ = 0.0f;
  WorldSpeed::Set(0.0f);
  gameOverInputCooldownProgress_ = 0.0f;
  // The record distance is updated before the save writes it.
  if (GroundController* ground = groundController.Get()) ground->OnGameOver();
  if (BackgroundController* background = backgroundController.Get()) background->OnGameOver();
  if (SpawnController* spawner = spawnController.Get()) spawner->OnGameOver();
  if (GameState::instance) {
    GameState::instance->Save();
    GameState::instance->mainFadeType = GameState::MainFadeType::GameOver;
  }
  if (attackTutorialActive_) {
    if (auto* panel = attackTutorialPanel ? attackTutorialPanel->GetComponent<TutorialPanel>() : nullptr) panel->HideTutorial();
  }
  if (jumpTutorialActive_) {
    if (auto* panel = jumpTutorialPanel ? jumpTutorialPanel->GetComponent<TutorialPanel>() : nullptr) panel->HideTutorial();
  }
  ResetMultiplier();
  if (pauseButton) pauseButton->GetEntity().SetActive(false);
  if (AudioController* audio = Audio()) audio->PlayMusic(AudioController::MENU_MUSIC_INDEX);
  if (finalEnemyKilled) {
    SetVictoryFullScreenText();
  } else {
    SetGameOverFullScreenText();
  }
  if (const GroundController* ground = groundController.Get()) {
    const int tiles = ground->GetLastRunTilesTraveled();
    runBeatRecord_ = tiles > 0 && tiles > recordTilesAtStart_;
  }
  if (EndOfRunPanel* board = endOfRunPanel.Get()) {
    board->Show(runBeatRecord_, GetRunCoins(), GetAffordableSkill(), gameOverInputCooldown);
  }
  LogRunReport(finalEnemyKilled ? "won" : "lost");
}

void GameController::OnApplicationQuit() {
  // Closing the window is not a crash: the coins and statistics of the run are the player's. The
  // coins and kills are in the record already; the distance joins it as at game over.
  if (state_ != State::Run && state_ != State::Paused) return;
  state_ = State::GameOver;
  if (GroundController* ground = groundController.Get()) ground->OnGameOver();
  if (GameState::instance) GameState::instance->Save();
  LogRunReport("quit");
}

void GameController::OnFury(bool enabled) {
  if (enabled && !inFury_ && state_ == State::Run) {
    const GroundController* ground = groundController.Get();
    if (furiesInRun_ < static_cast<int>(furyTiles_.size())) {
      furyTiles_[static_cast<size_t>(furiesInRun_)] = ground ? ground->GetLastRunTilesTraveled() : 0;
    }
    ++furiesInRun_;
  }
  inFury_ = enabled;
}

void GameController::LogRunReport(const char* outcome) const {
  // One line per run, for whoever tunes the game from played runs (docs/balance.md): how far, how long,
  // where it ended and where the furies came (the run's distance when each began). Written once at game
  // over, never during the run. The ground's environment is the one its newest tile belongs to, at the
  // right edge of the screen, about 14 tiles ahead of the hero.
  const GroundController* ground = groundController.Get();
  const GrondelController* hero = GrondelController::instance;
  std::string furies;
  const int kept = std::min(furiesInRun_, static_cast<int>(furyTiles_.size()));
  for (int i = 0; i < kept; ++i) furies += " " + std::to_string(furyTiles_[static_cast<size_t>(i)]);
  Log::Info("run: ", outcome, " after ", ground ? ground->GetLastRunTilesTraveled() : 0,
            " tiles in ", static_cast<int>((Time::UnscaledNow() - runStartedAt_) * 10.0 + 0.5) / 10.0,
            " s, the ground in environment ", ground ? ground->GetEnvironmentIndex() : -1, ", ", furiesInRun_,
            " furies (at tiles", furies.empty() ? " none" : furies, "), the hero at x ",
            hero ? static_cast<int>(hero->GetEntity().Position().x) : 0, " of ",
            hero ? static_cast<int>(hero->GetBasePositionX()) : 0);
}

void GameController::UpdateGameRestart() {
  // Unscaled: at a time scale of 0 (a strike judged while paused) scaled time would never end the wait.
  gameOverInputCooldownProgress_ += Time::UnscaledDeltaTime();
  if (gameOverInputCooldownProgress_ < gameOverInputCooldown) return;
  if (!AnyTouch() && !Input::AnyKeyDown()) return;
  state_ = State::Restarting;
  if (GameState::instance) GameState::instance->mainFadeType = GameState::MainFadeType::GameOver;
  CreateFadeOut(gameOverFadeOutColor, gameOverFadeOutDuration, [this] { ReloadActiveScene(); });
  if (GrondelController* hero = GrondelController::instance) hero->RestartGame();
}

void GameController::ReloadActiveScene() {
  if (!pendingScene_.empty()) return;
  pendingScene_ = SceneManager::ActiveSceneName();
  SceneManager::LoadScene(pendingScene_);
}

// --- leaving for the menu scenes ---------------------------------------------------------------------

void GameController::OnSkillsButton() { LeaveForScene(SKILLS_MENU_SCENE); }

void GameController::OnInfoButton() { LeaveForScene(INFO_MENU_SCENE); }

void GameController::LeaveForScene(const char* sceneName) {
  PlayUiSfx(clickSfx);
  if (GrondelController* hero = GrondelController::instance) hero->GoToTent();
  if (EnemyController* n = nemesis ? nemesis->GetComponent<EnemyController>() : nullptr) n->OnSkillsMenu();
  LockMainMenu();
  const std::string name = sceneName;
  CreateFadeOut(skillsFadeOutColor, skillsFadeDuration, [this, name] { LoadMenuScene(name); });
}

void GameController::LoadMenuScene(const std::string& sceneName) {
  // The fade out calls this on every frame step until the scene changes: one request only.
  if (!pendingScene_.empty()) return;
  if (!std::filesystem::exists(SceneManager::ScenePath(sceneName))) {
    // A scene that is not there must not leave the player behind a locked menu and a black screen.
    Log::Warning("no scene named \"", sceneName, "\": staying in the main menu");
    if (fadeImageParent) {
      std::vector<FadeController*> fades;
      fadeImageParent->GetComponentsInChildren(fades, true);
      for (FadeController* fade : fades) {
        if (!fade->fadeIn) Destroy(&fade->GetEntity());
      }
    }
    UnlockMainMenu();
    return;
  }
  pendingScene_ = sceneName;
  if (GrondelController* hero = GrondelController::instance) hero->LeavingMainScene();
  SceneManager::LoadScene(sceneName);
}

// --- sound switches ----------------------------------------------------------------------------------

void GameController::OnSfxButton(bool toggled) {
  // Switched on, the click is heard; switched off, it is not.
  if (AudioController* audio = Audio()) audio->SetSfxEnabled(toggled);
  PlayUiSfx(clickSfx);
}

void GameController::OnMusicButton(bool toggled) {
  PlayUiSfx(clickSfx);
  if (AudioController* audio = Audio()) audio->SetMusicEnabled(toggled);
}

}  // namespace grondel
