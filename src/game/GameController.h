#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "game/GameLinks.h"
#include "world/GroundWiring.h"
#include "world/WorldSpeed.h"

namespace grondel {

class AudioClip;
class BackgroundController;
class Button;
class EndOfRunPanel;
class FadeController;
class FullScreenText;
class GroundController;
class Template;
class SpawnController;
class Text;
struct EnvironmentType;
struct Skill;

/// The state of play of the main scene: the main menu, the intro in which the nemesis throws its rock at
/// the seated hero, the run, the pause, game over or victory, and the restart. It sets the world speed,
/// from which everything that moves with the world takes its leftward velocity, leads the player to the
/// menu scenes through a fade, and carries the combo multiplier, the coin rewards and pop-ups, the
/// tutorials, the fades and the full-screen texts.
///
/// Time: the intro, the run, the multiplier and the fades run on scaled time; the game-over input
/// cool-down and the full-screen texts on unscaled time, so that they end while the time scale is 0.
class GameController : public Component {
  GRONDEL_COMPONENT(GameController)
 public:
  enum class State { Menu = 0, Starting = 1, Run = 2, Paused = 3, GameOver = 4, Restarting = 5 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Menu", State::Menu},         E{"Starting", State::Starting}, E{"Run", State::Run},
                      E{"Paused", State::Paused},     E{"GameOver", State::GameOver},
                      E{"Restarting", State::Restarting}};
  }

  /// A combo level: its name after an enemy kill and after an obstacle, and the splash colour.
  struct MultiplierLevel {
    GRONDEL_RECORD(MultiplierLevel)
    std::string enemyText;
    std::string obstacleText;
    Color color = Color::White();
  };

  /// The live controller; null when no main scene is loaded.
  static inline GameController* instance = nullptr;

  // --- designer fields, in the scene's order --------------------------------------------------------

  /// The scene's spawner: it hears of new tiles and environments, opens and closes with the run, and
  /// sits the hero and the scenery on the ground at set-up.
  Ref<SpawnController> spawnController;
  /// Width and height of the visible world, in world units.
  Vec2 worldSize{192.0f, 108.0f};
  /// Seconds after game over during which input is ignored; also the fade-in time of the game-over text.
  float gameOverInputCooldown = 0.5f;
  /// Seconds a multiplier lives without a new kill.
  float multiplierDischargeTime = 1.0f;
  /// The combo levels from the lowest; multiplier 2 shows the first. At least one.
  std::vector<MultiplierLevel> multiplierLevels;
  /// The splash naming the combo level (carries a MultiplierSplash).
  Ref<Text> multiplierSplashText;
  /// Degrees of tilt of the splash.
  float multiplierSplashAngleVariation = 10.0f;
  /// Half-ranges of the splash's jitter around its place.
  Vec2 multiplierPositionVariation{8.0f, 5.0f};
  /// Jumps of the splash per second, and their spread.
  float multiplierRandomizationFrequency = 3.0f;
  float multiplierRandomizationFrequencyVariation = 1.0f;
  Color multiplierSplashFuryColor{1.0f, 0.0f, 0.0f, 1.0f};
  /// The scene's sky, silhouettes and background objects, and its ground of tiles.
  Ref<BackgroundController> backgroundController;
  Ref<GroundController> groundController;
  /// Kept for the scene; nothing here reads it.
  LayerMask groundLayerMask;
  /// Scenery placed on the ground at set-up.
  std::vector<Ref<Entity>> objectsToSitDown;
  /// The nemesis waiting at the start.
  Ref<Entity> nemesis;
  /// Global time scale while a touch or key is held during the intro.
  float nemesisSkipTimeScale = 5.0f;
  /// Global time scale of the intro, untouched, when the scene opened after a restart: the player has
  /// seen it and wants his next run (1: the first intro's pace).
  float restartIntroTimeScale = 1.0f;
  /// World speed at speed multiplier 1, in world units per second.
  float baseSpeed = 20.0f;
  /// The main menu: a world-space canvas that rides away with the world once the run starts.
  Ref<Entity> mainMenu;
  /// Seconds in which the main menu's controls fade out once the run starts (its entity carries a
  /// UiGroupFade), so that none of it passes over the running hero or the run's counters.
  float mainMenuFadeOutTime = 0.0f;
  Ref<Button> playButton;
  Ref<Button> skillsButton;
  Ref<Button> infoButton;
  /// Optional: the run's pause button (for touch screens), shown during a run only.
  Ref<Button> pauseButton;
  /// Optional: the pause panel's buttons, under the pause sign. Any touch elsewhere ends the pause; the
  /// main menu button (on desktops only) leaves the run for the main menu.
  Ref<Entity> pausePanel;
  Ref<Button> pauseMainMenuButton;
  /// The sound and music switches (carry an OptionToggleButton).
  Ref<Button> sfxButton;
  Ref<Button> musicButton;
  /// Optional badge, shown when a skill can be bought.
  Ref<Entity> upgradeAvailableIndicator;
  /// The click of every main menu button.
  AudioClip* clickSfx = nullptr;
  Ref<Text> recordRunDistanceLabel;
  /// Optional: the coins to spend, shown on the main menu.
  Ref<Text> menuCoinsLabel;
  /// Optional; shown during the intro.
  Ref<Entity> fastForwardIcon;
  /// The in-run information panel.
  Ref<Entity> infoPanel;
  /// Seconds from the start of the run to showing the info panel.
  float infoPanelShowDelay = 1.0f;
  Ref<Text> coinsLabel;
  /// Optional: the run's distance in metres, beside the coins.
  Ref<Text> distanceLabel;
  /// The coin pop-ups: their parent, their template (a CoinsAddedTextController with a text in a child)
  /// and their offset above the destroyed thing.
  Ref<Entity> coinsAddedParent;
  const Template* coinsAddedPrefab = nullptr;
  Vec2 coinsAddedOffset{0.0f, 10.0f};
  /// Coin pop-ups made into their pool at the scene's set-up (a fury's kills show several at once); they
  /// are not counted as made.
  int coinsAddedTextsAhead = 0;
  /// The screen fades: their parent and the template of the fade image (carries a FadeController).
  Ref<Entity> fadeImageParent;
  const Template* fadeImagePrefab = nullptr;
  float firstFadeInDuration = 1.0f;
  float gameOverFadeInDuration = 1.0f;
  float gameOverFadeOutDuration = 1.0f;
  /// Fade out towards the menu scenes, and fade in when coming back from them.
  float skillsFadeDuration = 0.3f;
  Color firstFadeInColor = Color::Black();
  Color skillsFadeInColor = Color::White();
  Color gameOverFadeInColor = Color::White();
  Color gameOverFadeOutColor = Color::White();
  Color skillsFadeOutColor = Color::Black();
  bool showTutorials = true;
  /// Hint panels carrying a TutorialPanel.
  Ref<Entity> jumpTutorialPanel;
  Ref<Entity> attackTutorialPanel;
  /// Steps still needed to complete each tutorial; counted down in place during a run.
  int jumpsToCompleteTutorial = 1;
  int attacksToCompleteTutorial = 1;
  /// The pause sign and the game-over and victory texts.
  Ref<FullScreenText> fsTextPanel;
  /// Optional: the board behind the game-over and victory texts (new best, the run's coins, the skill
  /// now affordable).
  Ref<EndOfRunPanel> endOfRunPanel;

  // --- hooks -----------------------------------------------------------------------------------------

  void OnCreate() override;
  void OnSetup() override;
  void FrameStep() override;
  void OnApplicationPause(bool paused) override;
  /// The program ends during a run (or its pause): the run counts for the save record as a game over
  /// would (the record distance, then one save), without its ending being played.
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // --- what the other parts of the game call ---------------------------------------------------------

  bool IsGameOver() const { return state_ == State::GameOver; }
  bool IsPaused() const { return state_ == State::Paused; }
  State GetState() const { return state_; }
  /// The current world speed in world units per second (WorldSpeed's): 0 until the run starts and after
  /// game over.
  float GetWorldSpeed() const { return WorldSpeed::Get(); }
  /// The Speed skill's multiplier for this run (1 before the run, 0 after game over).
  float GetSpeedMultiplier() const { return speed_; }
  /// Speed skill × the fury's boost.
  float GetEffectiveSpeedMultiplier() const { return speed_ * WorldSpeed::SpeedMod(); }
  /// The environment the ground is in; null in a scene without a ground.
  const EnvironmentType* GetCurrentEnvironment() const;
  Vec2 GetWorldSize() const { return worldSize; }

  /// The hero's intro hit has ended: the run begins. Does nothing unless the intro is playing.
  void StartRun();
  /// The run has ended (called once by the hero): the world stops, the record and the file are saved,
  /// the game-over or victory text shows the run's distance.
  void OnGameOver(bool finalEnemyKilled);
  /// Application pause: only in a run. The time scale in force is restored by Unpause.
  void Pause();
  void Unpause();

  /// A jump or an attack that the running hero accepted: one tutorial step.
  void OnJump();
  void OnAttack();

  /// An enemy or obstacle the hero destroyed: the multiplier grows, then its coins are paid times the
  /// multiplier and shown above it. Takes anything with the designer field `coins` and an entity.
  template <typename Enemy>
  void OnEnemyDestroyed(const Enemy& enemy) {
    PayForDestruction(enemy.GetEntity(), enemy.coins, true);
  }
  template <typename Obstacle>
  void OnObstacleDestroyed(const Obstacle& obstacle) {
    PayForDestruction(obstacle.GetEntity(), obstacle.coins, false);
  }
  /// The reward of a destroyed thing that pays `coins` before the multiplier; `enemy` picks the level's
  /// enemy or obstacle name.
  void PayForDestruction(Entity& destroyed, int coins, bool enemy);
  /// A coin bonus: pays `coins` times the multiplier, with no pop-up and no change of the multiplier.
  void OnCoinsCollected(int coins);
  /// The hero lost a life: the whole multiplier is lost.
  void OnSurvivedDeadlyCollision() { ResetMultiplier(); }
  void ResetMultiplier();
  /// The fury begins or ends; each beginning is counted for the run's report at game over.
  void OnFury(bool enabled);
  /// The coin label: the coins of the record, followed by "  ×N" while the multiplier is 2 or more.
  void UpdateCoinsText();
  int GetMultiplier() const { return multiplier_; }
  int GetEffectiveMultiplier() const { return effectiveMultiplier_; }

  // --- buttons and events ----------------------------------------------------------------------------

  void OnPlayButton();
  void OnSkillsButton();
  void OnInfoButton();
  /// The run's pause button: pauses the run as Escape does.
  void OnPauseButton();
  /// The pause panel's main menu button: the run ends unjudged (its record and coins saved) and the
  /// scene opens again on its main menu.
  void OnPauseMainMenuButton();
  /// Whether a screen point lies on one of the run's own controls (the pause button), so that the hero
  /// takes no jump or attack from a touch meant for it.
  bool IsOnRunControl(Vec2 screen) const;
  void OnSfxButton(bool toggled);
  void OnMusicButton(bool toggled);
  void HideInfoPanel();
  /// Delayed call from the start of the run.
  void OnShowInfoPanelDelay();

  // --- tutorials, fades, texts -----------------------------------------------------------------------

  void SetupTutorials();
  /// One step of a tutorial; the flags and the count are the caller's fields, updated in place.
  void UpdateTutorial(bool& isTutorialActive, int& stepsLeft, Entity* panel, bool& isTutorialCompleted);
  FadeController* CreateFadeObject();
  FadeController* CreateFadeIn(Color color, float duration);
  /// A fade out whose end calls `onFadeOut` (on every frame step from its end until the scene changes).
  template <typename Handler>
  FadeController* CreateFadeOut(Color color, float duration, Handler onFadeOut);
  void SetGameOverFullScreenText();
  void SetVictoryFullScreenText();
  void SetPauseFullScreenText();
  void HidePauseFullScreenText();
  /// The skill the record's coins now buy, the jump first (a new player's first need), else the
  /// cheapest; null when none.
  const Skill* GetAffordableSkill() const;
  /// The coins earned since the run began (0 outside a run's end).
  int GetRunCoins() const;
  /// Whether the run just ended beat the record it started with.
  bool RunBeatRecord() const { return runBeatRecord_; }

  // --- coin pop-ups ----------------------------------------------------------------------------------

  void ShowCoinsAddedText(Entity& go, int coins);
  void ShowCoinsAddedTextAtPosition(Vec2 position, int coins);
  /// Pop-ups made so far (free and in use); the pool only grows.
  size_t CoinsAddedTextsMade() const { return coinsAddedTextsMade_; }
  size_t CoinsAddedTextsFree() const { return coinsAddedTextsPool_.size(); }

  /// The name of the scene a fade out is about to load, or empty.
  const std::string& PendingSceneLoad() const { return pendingScene_; }

 private:
  void SetupFadeIn();
  void SetupMainMenu();
  void SitGrondelOnTheGround();
  void SitObjectsOnTheGround();
  void LockMainMenu();
  void UnlockMainMenu();
  void StartGame();
  void UpdateStartingState();
  void UpdateMainMenu();
  void UpdatePause();
  void UpdateGameRestart();
  void ShowInfoPanel();
  /// The distance label, rewritten only when the run has passed another tile.
  void UpdateDistanceText();
  void LeaveForScene(const char* sceneName);
  void LoadMenuScene(const std::string& sceneName);
  void ReloadActiveScene();
  void IncreaseMultiplier(bool enemy);
  /// The run's report line in the log; `outcome` is "won", "lost" or "quit".
  void LogRunReport(const char* outcome) const;
  void UpdateMultiplier();
  void UpdateMultiplierSplash(bool enemy);
  void HideMultiplierSplash();
  Entity* GetCoinsAddedText(Vec2 position);
  void PrepareCoinsAddedTexts();
  void MoveCoinsAddedTextToPool(Entity* popUp);
  FadeController* CreateFadeOutWith(Color color, float duration, std::function<void()> onFadeOut);
  void SetFullScreenText(const std::string& text, float duration);

  /// The ground's events to the spawner and the background.
  GroundWiring groundWiring_;
  /// What the hero and the enemies reach of this controller.
  GameLinks links_{*this};
  float speed_ = 1.0f;
  bool jumpTutorialActive_ = false;
  bool attackTutorialActive_ = false;
  State state_ = State::Menu;
  float timeScaleBeforePause_ = 1.0f;
  bool scrollMainMenu_ = true;
  std::vector<Ref<Entity>> coinsAddedTextsPool_;
  size_t coinsAddedTextsMade_ = 0;
  std::string textScratch_;  // the labels' texts are built here
  /// The tiles the distance label shows; -1 before it shows any.
  int distanceLabelTiles_ = -1;
  int multiplier_ = 0;
  int effectiveMultiplier_ = 1;
  float multiplierDischargeProgress_ = 0.0f;
  bool rotateSplashMultiplierLeft_ = true;
  /// The last splash text; `hasLastMultiplierText_` false stands for none.
  std::string lastMultiplierText_;
  bool hasLastMultiplierText_ = false;
  Vec2 multiplierSplashBasePosition_;
  bool inFury_ = false;
  /// For the report of the run in the log at game over: when it started (unscaled seconds), the furies
  /// it saw and the run's distance in tiles at the first of them.
  double runStartedAt_ = 0.0;
  int furiesInRun_ = 0;
  std::array<int, 16> furyTiles_{};
  /// The record and the lifetime coins as the run began, for the end-of-run board.
  int recordTilesAtStart_ = 0;
  int totalCoinsAtStart_ = 0;
  bool runBeatRecord_ = false;
  /// The scene opened after the restart of a run (its game-over fade in).
  bool openedAfterRestart_ = false;
  /// The frame the pause began in: the tap on the pause button that began it does not also end it.
  long pauseFrame_ = -1;
  /// Unscaled seconds spent in GameOver.
  float gameOverInputCooldownProgress_ = 0.0f;
  /// The scene a completed fade out loads: a fade out calls its end handler every frame step until the
  /// scene changes, and the load is requested only once.
  std::string pendingScene_;
};

template <typename Handler>
FadeController* GameController::CreateFadeOut(Color color, float duration, Handler onFadeOut) {
  return CreateFadeOutWith(color, duration, std::function<void()>(std::move(onFadeOut)));
}

}  // namespace grondel
