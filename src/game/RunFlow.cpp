#include "game/RunFlow.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "adversaries/EnemyController.h"
#include "audio/AudioController.h"
#include "game/EndOfRunPanel.h"
#include "game/FullScreenText.h"
#include "game/GameController.h"
#include "game/OptionToggleButton.h"
#include "game/UiGroupFade.h"
#include "hero/GrondelController.h"
#include "platform/app/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"
#include "world/SpawnController.h"
#include "world/WorldSpeed.h"

namespace grondel {

namespace {

constexpr const char* SKILLS_MENU_SCENE = "Skills Menu";
constexpr const char* INFO_MENU_SCENE = "Info Menu";

bool AnyTouch() { return Input::TouchCount() > 0; }

/// The audio controller, when the scene has one (it outlives the scene).
AudioController* Audio() { return AudioController::instance; }

void PlayUiSfx(const AudioClip* clip) {
  if (AudioController* audio = Audio()) audio->PlayUiSfx(clip);
}

/// Appends a whole number in decimal, without a temporary string.
void AppendNumber(std::string& out, int value) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  if (n > 0) out.append(digits, static_cast<size_t>(n));
}

std::string LastRunDistanceText(const GroundController* ground) {
  // The ground counts the run's tiles; without it the run has covered none.
  const int tiles = ground ? ground->GetLastRunTilesTraveled() : 0;
  return GameData::instance ? GameData::instance->GetTraveledDistanceTextWithUnit(tiles) : std::string("0 m");
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------------

void RunFlow::SetupArrival() {
  openedAfterRestart_ = GameState::instance && GameState::instance->mainFadeType == GameState::MainFadeType::GameOver;
}

void RunFlow::SetupMainMenu() {
  GameController& g = game_;
  if (Button* b = g.playButton.Get()) b->onClick.Subscribe(&g, &GameController::OnPlayButton);
  if (Button* b = g.skillsButton.Get()) b->onClick.Subscribe(&g, &GameController::OnSkillsButton);
  if (Button* b = g.infoButton.Get()) b->onClick.Subscribe(&g, &GameController::OnInfoButton);
  if (Button* b = g.pauseButton.Get()) {
    b->onClick.Subscribe(&g, &GameController::OnPauseButton);
    b->GetEntity().SetActive(false);
  }
  if (Button* b = g.pauseMainMenuButton.Get()) {
    b->onClick.Subscribe(&g, &GameController::OnPauseMainMenuButton);
    // A phone leaves an app by its own means; the panel there only resumes.
    b->GetEntity().SetActive(Device::IsDesktop());
  }
  const SaveData* save = GameState::instance ? &GameState::instance->saveData : nullptr;
  if (Button* b = g.sfxButton.Get()) {
    if (auto* toggle = b->GetComponent<OptionToggleButton>()) {
      toggle->Init(save ? save->sfxEnabled : true, [this](bool on) { OnSfxButton(on); });
    }
  }
  if (Button* b = g.musicButton.Get()) {
    if (auto* toggle = b->GetComponent<OptionToggleButton>()) {
      toggle->Init(save ? save->musicEnabled : true, [this](bool on) { OnMusicButton(on); });
    }
  }
  if (g.upgradeAvailableIndicator && GameData::instance && GameData::instance->CanAnySkillBeUpgraded()) {
    g.upgradeAvailableIndicator->SetActive(true);
  }
  if (g.recordRunDistanceLabel && GameData::instance && save) {
    const GameData& data = *GameData::instance;
    g.recordRunDistanceLabel->SetText(data.GetTraveledDistanceTextWithUnit(save->recordRunTilesTraveled));
  }
  if (g.menuCoinsLabel && GameState::instance) g.menuCoinsLabel->SetText(GameState::instance->GetCoinsText());
}

// --- frame step --------------------------------------------------------------------------------------

void RunFlow::FrameStep() {
  switch (state_) {
    case State::Menu: break;
    case State::Starting: UpdateStartingState(); break;
    case State::Run:
      WorldSpeed::Set(game_.baseSpeed * speed_);
      UpdateMainMenu();
      game_.Combo().UpdateMultiplier();
      UpdateDistanceText();
      // On desktops Escape, P or a gamepad's Start pauses a run as the application pause does.
      if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::PadStart)) Pause();
      break;
    case State::Paused: UpdatePause(); break;
    case State::GameOver: UpdateGameRestart(); break;
    case State::Restarting: break;
  }
}

// --- main menu and the intro -------------------------------------------------------------------------

void RunFlow::OnPlayButton() {
  PlayUiSfx(game_.clickSfx);
  StartGame();
}

void RunFlow::StartGame() {
  LockMainMenu();
  state_ = State::Starting;
  // The nemesis throws its rock at the seated hero; the hero's hit animation then starts the run.
  if (EnemyController* n = game_.nemesis ? game_.nemesis->GetComponent<EnemyController>() : nullptr) n->OnStartGame();
  if (game_.fastForwardIcon) game_.fastForwardIcon->SetActive(true);
}

void RunFlow::LockMainMenu() {
  if (game_.mainMenu) {
    if (Canvas* canvas = game_.mainMenu->GetComponent<Canvas>()) canvas->inputEnabled = false;
  }
}

void RunFlow::UnlockMainMenu() {
  if (game_.mainMenu) {
    if (Canvas* canvas = game_.mainMenu->GetComponent<Canvas>()) canvas->inputEnabled = true;
  }
}

void RunFlow::UpdateStartingState() {
  const bool held = AnyTouch() || Input::AnyKey();
  const float s = held ? game_.nemesisSkipTimeScale : openedAfterRestart_ ? game_.restartIntroTimeScale : 1.0f;
  Time::SetTimeScale(s);
  if (AudioController* audio = Audio()) {
    audio->SetGrondelVoiceSfxPitchAndVolume(s, 0.3f);
    audio->SetMiscSfxPitchAndVolume(s, 1.0f);
  }
}

void RunFlow::StartRun() {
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
  WorldSpeed::Set(speed_ * game_.baseSpeed);
  if (GrondelController* hero = GrondelController::instance) hero->StartGame();
  if (GroundController* ground = game_.groundController.Get()) ground->OnStartGame();
  if (BackgroundController* background = game_.backgroundController.Get()) background->OnStartGame();
  if (SpawnController* spawner = game_.spawnController.Get()) spawner->OnStartGame();
  game_.Tutorials().SetupTutorials();
  game_.Invoke("OnShowInfoPanelDelay", game_.infoPanelShowDelay);
  if (AudioController* audio = Audio()) audio->PlayMusic(AudioController::RUN_MUSIC_INDEX);
  if (game_.fastForwardIcon) game_.fastForwardIcon->SetActive(false);
  if (game_.pauseButton) game_.pauseButton->GetEntity().SetActive(true);
  if (UiGroupFade* fade = game_.mainMenu ? game_.mainMenu->GetComponent<UiGroupFade>() : nullptr) {
    fade->FadeOut(game_.mainMenuFadeOutTime);
  }
}

void RunFlow::OnShowInfoPanelDelay() {
  if (state_ == State::Run) ShowInfoPanel();
}

void RunFlow::ShowInfoPanel() {
  game_.Combo().UpdateCoinsText();
  UpdateDistanceText();
  if (game_.infoPanel) game_.infoPanel->SetActive(true);
}

void RunFlow::HideInfoPanel() {
  if (game_.infoPanel) game_.infoPanel->SetActive(false);
}

void RunFlow::UpdateDistanceText() {
  Text* label = game_.distanceLabel.Get();
  const GroundController* ground = game_.groundController.Get();
  if (!label || !ground || !GameData::instance) return;
  const int tiles = ground->GetLastRunTilesTraveled();
  if (tiles == distanceLabelTiles_) return;
  distanceLabelTiles_ = tiles;
  // Whole metres, halves to even, as every distance of the game; built in the kept buffer.
  const GameData& data = *GameData::instance;
  std::string& text = textScratch_;
  text.clear();
  AppendNumber(text, math::RoundToInt(static_cast<float>(tiles) * data.tileSizeInMeters));
  text += data.distanceTraveledUnit;
  label->SetText(text);
}

void RunFlow::UpdateMainMenu() {
  if (!scrollMainMenu_) return;
  Entity* menu = game_.mainMenu.Get();
  if (!menu) {
    scrollMainMenu_ = false;
    return;
  }
  Vec3 p = menu->LocalPosition();
  p.x -= WorldSpeed::Get() * Time::DeltaTime();
  menu->SetLocalPosition(p);
  if (menu->Position().x < -game_.worldSize.x) {
    scrollMainMenu_ = false;
    Destroy(menu);
  }
}

// --- pause -------------------------------------------------------------------------------------------

void RunFlow::OnApplicationPause(bool paused) {
  // Coming back changes nothing: the game waits for the player's touch.
  if (paused) Pause();
}

void RunFlow::Pause() {
  if (state_ != State::Run) return;
  if (AudioController* audio = Audio()) audio->OnPause();
  timeScaleBeforePause_ = Time::TimeScale();
  Time::SetTimeScale(0.0f);
  state_ = State::Paused;
  pauseFrame_ = Time::FrameCount();
  SetPauseFullScreenText();
  if (game_.pausePanel) game_.pausePanel->SetActive(true);
}

void RunFlow::UpdatePause() {
  if (Time::FrameCount() == pauseFrame_) return;
  // A touch on the main menu button is that button's; any other touch or key ends the pause.
  if (const Button* menu = game_.pauseMainMenuButton.Get(); menu && menu->GetEntity().IsActiveInHierarchy()) {
    for (const Touch& touch : Input::Touches()) {
      if (menu->Contains(touch.position)) return;
    }
  }
  if (AnyTouch() || Input::AnyKeyDown()) Unpause();
}

void RunFlow::Unpause() {
  state_ = State::Run;
  HidePauseFullScreenText();
  if (game_.pausePanel) game_.pausePanel->SetActive(false);
  // The touch that ends the pause is not also a jump or an attack.
  if (GrondelController* hero = GrondelController::instance) hero->SkipInputFrame();
  Time::SetTimeScale(timeScaleBeforePause_);
  if (AudioController* audio = Audio()) audio->OnUnpause();
}

bool RunFlow::IsOnRunControl(Vec2 screen) const {
  const Button* button = game_.pauseButton.Get();
  return button && button->GetEntity().IsActiveInHierarchy() && button->Contains(screen);
}

void RunFlow::OnPauseMainMenuButton() {
  if (state_ != State::Paused) return;
  PlayUiSfx(game_.clickSfx);
  // The run ends where it stands: its distance counts for the record, and its coins are saved.
  state_ = State::Restarting;
  if (GroundController* ground = game_.groundController.Get()) ground->OnGameOver();
  if (GameState::instance) {
    GameState::instance->Save();
    GameState::instance->mainFadeType = GameState::MainFadeType::GameOver;
  }
  if (AudioController* audio = Audio()) audio->OnUnpause();
  Time::SetTimeScale(1.0f);
  if (GrondelController* hero = GrondelController::instance) hero->LeavingMainScene();
  game_.Transition().Load(SceneManager::ActiveSceneName());
}

// --- game over and the restart -----------------------------------------------------------------------

void RunFlow::OnGameOver(bool finalEnemyKilled) {
  state_ = State::GameOver;
  speed_ = 0.0f;
  WorldSpeed::Set(0.0f);
  gameOverInputCooldownProgress_ = 0.0f;
  // The record distance is updated before the save writes it.
  if (GroundController* ground = game_.groundController.Get()) ground->OnGameOver();
  if (BackgroundController* background = game_.backgroundController.Get()) background->OnGameOver();
  if (SpawnController* spawner = game_.spawnController.Get()) spawner->OnGameOver();
  if (GameState::instance) {
    GameState::instance->Save();
    GameState::instance->mainFadeType = GameState::MainFadeType::GameOver;
  }
  game_.Tutorials().HideActiveTutorials();
  game_.Combo().ResetMultiplier();
  if (game_.pauseButton) game_.pauseButton->GetEntity().SetActive(false);
  if (AudioController* audio = Audio()) audio->PlayMusic(AudioController::MENU_MUSIC_INDEX);
  if (finalEnemyKilled) {
    SetVictoryFullScreenText();
  } else {
    SetGameOverFullScreenText();
  }
  if (const GroundController* ground = game_.groundController.Get()) {
    const int tiles = ground->GetLastRunTilesTraveled();
    runBeatRecord_ = tiles > 0 && tiles > recordTilesAtStart_;
  }
  if (EndOfRunPanel* board = game_.endOfRunPanel.Get()) {
    board->Show(runBeatRecord_, GetRunCoins(), GetAffordableSkill(), game_.gameOverInputCooldown);
  }
  LogRunReport(finalEnemyKilled ? "won" : "lost");
}

void RunFlow::OnApplicationQuit() {
  // Closing the window is not a crash: the coins and statistics of the run are the player's. The
  // coins and kills are in the record already; the distance joins it as at game over.
  if (state_ != State::Run && state_ != State::Paused) return;
  state_ = State::GameOver;
  if (GroundController* ground = game_.groundController.Get()) ground->OnGameOver();
  if (GameState::instance) GameState::instance->Save();
  LogRunReport("quit");
}

void RunFlow::OnFury(bool enabled) {
  if (enabled && !inFury_ && state_ == State::Run) {
    const GroundController* ground = game_.groundController.Get();
    if (furiesInRun_ < static_cast<int>(furyTiles_.size())) {
      furyTiles_[static_cast<size_t>(furiesInRun_)] = ground ? ground->GetLastRunTilesTraveled() : 0;
    }
    ++furiesInRun_;
  }
  inFury_ = enabled;
}

void RunFlow::LogRunReport(const char* outcome) const {
  // One line per run, for whoever tunes the game from played runs (docs/balance.md): how far, how long,
  // where it ended and where the furies came (the run's distance when each began). Written once at game
  // over, never during the run. The ground's environment is the one its newest tile belongs to, at the
  // right edge of the screen, about 14 tiles ahead of the hero.
  const GroundController* ground = game_.groundController.Get();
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

void RunFlow::UpdateGameRestart() {
  // Unscaled: at a time scale of 0 (a strike judged while paused) scaled time would never end the wait.
  gameOverInputCooldownProgress_ += Time::UnscaledDeltaTime();
  if (gameOverInputCooldownProgress_ < game_.gameOverInputCooldown) return;
  if (!AnyTouch() && !Input::AnyKeyDown()) return;
  state_ = State::Restarting;
  // The active scene again, which opens with the game-over fade.
  game_.Transition().LeaveFor(SceneManager::ActiveSceneName(),
                              {game_.gameOverFadeOutColor, game_.gameOverFadeOutDuration},
                              {.arrival = GameState::MainFadeType::GameOver});
  if (GrondelController* hero = GrondelController::instance) hero->RestartGame();
}

int RunFlow::GetRunCoins() const {
  if (!GameState::instance || (state_ != State::GameOver && state_ != State::Restarting)) return 0;
  return GameState::instance->saveData.totalCoins - totalCoinsAtStart_;
}

const Skill* RunFlow::GetAffordableSkill() const {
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

// --- leaving for the menu scenes ---------------------------------------------------------------------

void RunFlow::OnSkillsButton() { LeaveForScene(SKILLS_MENU_SCENE); }

void RunFlow::OnInfoButton() { LeaveForScene(INFO_MENU_SCENE); }

void RunFlow::LeaveForScene(const char* sceneName) {
  PlayUiSfx(game_.clickSfx);
  if (GrondelController* hero = GrondelController::instance) hero->GoToTent();
  if (EnemyController* n = game_.nemesis ? game_.nemesis->GetComponent<EnemyController>() : nullptr) n->OnSkillsMenu();
  LockMainMenu();
  // The menu scenes tell "Main" how to open when they lead back to it.
  SceneTransition::Leaving leaving;
  leaving.onLeave = [] {
    if (GrondelController* hero = GrondelController::instance) hero->LeavingMainScene();
  };
  // A scene that is not there must not leave the player behind a locked menu and a black screen.
  leaving.onMissing = [this] { UnlockMainMenu(); };
  game_.Transition().LeaveFor(sceneName, {game_.skillsFadeOutColor, game_.skillsFadeDuration}, std::move(leaving));
}

// --- sound switches ----------------------------------------------------------------------------------

void RunFlow::OnSfxButton(bool toggled) {
  // Switched on, the click is heard; switched off, it is not.
  if (AudioController* audio = Audio()) audio->SetSfxEnabled(toggled);
  PlayUiSfx(game_.clickSfx);
}

void RunFlow::OnMusicButton(bool toggled) {
  PlayUiSfx(game_.clickSfx);
  if (AudioController* audio = Audio()) audio->SetMusicEnabled(toggled);
}

// --- full-screen texts -------------------------------------------------------------------------------

void RunFlow::SetFullScreenText(const std::string& text, float duration) {
  if (FullScreenText* panel = game_.fsTextPanel.Get()) panel->ShowText(text, duration);
}

void RunFlow::SetPauseFullScreenText() { SetFullScreenText("<size=30><b>| |</b></size>", 0.0f); }

void RunFlow::HidePauseFullScreenText() {
  if (FullScreenText* panel = game_.fsTextPanel.Get()) panel->HideText(0.5f);
}

void RunFlow::SetGameOverFullScreenText() {
  const std::string distance = LastRunDistanceText(game_.groundController.Get());
  SetFullScreenText("<size=30>" + distance + "</size>\ntap to continue", game_.gameOverInputCooldown);
}

void RunFlow::SetVictoryFullScreenText() {
  const std::string distance = LastRunDistanceText(game_.groundController.Get());
  SetFullScreenText("<size=30>Victory!</size>\n<size=30>" + distance + "</size>\ntap to continue",
                    game_.gameOverInputCooldown);
}

}  // namespace grondel
