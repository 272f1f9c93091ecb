#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/ComboRewards.h"
#include "game/GameLinks.h"
#include "game/RunFlow.h"
#include "game/RunTutorials.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "transition/SceneTransition.h"
#include "world/GroundWiring.h"
#include "world/WorldSpeed.h"

namespace grondel {

class AudioClip;
class BackgroundController;
class Button;
class EndOfRunPanel;
class FullScreenText;
class GroundController;
class Template;
class SpawnController;
class Text;
struct EnvironmentType;

/// The main scene's controller: the designer fields of the game flow, and the owner of its four parts,
/// which it wires to the scene at its set-up and to which it hands the calls of the rest of the game:
///   RunFlow          the state of play (menu, intro, run, pause, game over or victory, restart), the
///                    world's pace (WorldSpeed), the main menu, the run's counters and full-screen texts;
///   ComboRewards     the combo multiplier, the coins it pays and their pop-ups;
///   RunTutorials     the jump and attack hints;
///   SceneTransition  the fades in and out, and the change of scene behind them.
/// It wires the ground's events to the spawner and the background (GroundWiring), and answers what the
/// hero and the enemies ask and tell the game (GameLinks).
///
/// Time: the intro, the run, the multiplier and the fades run on scaled time; the game-over input
/// cool-down and the full-screen texts on unscaled time, so that they end while the time scale is 0.
class GameController : public Component {
  GRONDEL_COMPONENT(GameController)
 public:
  using State = RunFlow::State;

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

  bool IsGameOver() const { return flow_.GetState() == State::GameOver; }
  bool IsPaused() const { return flow_.GetState() == State::Paused; }
  State GetState() const { return flow_.GetState(); }
  /// The current world speed in world units per second (WorldSpeed's): 0 until the run starts and after
  /// game over.
  float GetWorldSpeed() const { return WorldSpeed::Get(); }
  /// The Speed skill's multiplier for this run (1 before the run, 0 after game over).
  float GetSpeedMultiplier() const { return flow_.GetSpeedMultiplier(); }
  /// Speed skill × the fury's boost.
  float GetEffectiveSpeedMultiplier() const { return flow_.GetSpeedMultiplier() * WorldSpeed::SpeedMod(); }
  /// The environment the ground is in; null in a scene without a ground.
  const EnvironmentType* GetCurrentEnvironment() const;
  Vec2 GetWorldSize() const { return worldSize; }

  /// The hero's intro hit has ended: the run begins. Does nothing unless the intro is playing.
  void StartRun();
  /// The run has ended (called once by the hero): the world stops, the record and the file are saved,
  /// the game-over or victory text shows the run's distance.
  void OnGameOver(bool finalEnemyKilled) { flow_.OnGameOver(finalEnemyKilled); }
  /// Application pause: only in a run. The time scale in force is restored when the pause ends.
  void Pause() { flow_.Pause(); }

  /// A jump or an attack that the running hero accepted: one tutorial step.
  void OnJump() { tutorials_.OnJump(); }
  void OnAttack() { tutorials_.OnAttack(); }

  /// An enemy or obstacle the hero destroyed: the multiplier grows, then its coins are paid times the
  /// multiplier and shown above it. Takes anything with the designer field `coins` and an entity.
  template <typename Enemy>
  void OnEnemyDestroyed(const Enemy& enemy) {
    combo_.PayForDestruction(enemy.GetEntity(), enemy.coins, true);
  }
  template <typename Obstacle>
  void OnObstacleDestroyed(const Obstacle& obstacle) {
    combo_.PayForDestruction(obstacle.GetEntity(), obstacle.coins, false);
  }
  /// A coin bonus: pays `coins` times the multiplier, with no pop-up and no change of the multiplier.
  void OnCoinsCollected(int coins) { combo_.OnCoinsCollected(coins); }
  /// The hero lost a life: the whole multiplier is lost.
  void OnSurvivedDeadlyCollision() { combo_.ResetMultiplier(); }
  void ResetMultiplier() { combo_.ResetMultiplier(); }
  /// The fury begins or ends; each beginning is counted for the run's report at game over.
  void OnFury(bool enabled);
  int GetMultiplier() const { return combo_.GetMultiplier(); }
  int GetEffectiveMultiplier() const { return combo_.GetEffectiveMultiplier(); }

  /// Whether a screen point lies on one of the run's own controls (the pause button), so that the hero
  /// takes no jump or attack from a touch meant for it.
  bool IsOnRunControl(Vec2 screen) const { return flow_.IsOnRunControl(screen); }
  /// The name of the scene a fade out is about to load, or empty.
  const std::string& PendingSceneLoad() const { return transition_.PendingScene(); }

  // --- buttons, delayed calls and events (also operations by name) -----------------------------------

  void OnPlayButton() { flow_.OnPlayButton(); }
  void OnSkillsButton() { flow_.OnSkillsButton(); }
  void OnInfoButton() { flow_.OnInfoButton(); }
  /// The run's pause button: pauses the run as Escape does.
  void OnPauseButton() { flow_.Pause(); }
  /// The pause panel's main menu button: the run ends unjudged (its record and coins saved) and the
  /// scene opens again on its main menu.
  void OnPauseMainMenuButton() { flow_.OnPauseMainMenuButton(); }
  void HideInfoPanel() { flow_.HideInfoPanel(); }
  /// Delayed call from the start of the run.
  void OnShowInfoPanelDelay() { flow_.OnShowInfoPanelDelay(); }

  // --- the parts -------------------------------------------------------------------------------------

  ComboRewards& Combo() { return combo_; }
  const ComboRewards& Combo() const { return combo_; }
  RunTutorials& Tutorials() { return tutorials_; }
  SceneTransition& Transition() { return transition_; }
  const SceneTransition& Transition() const { return transition_; }

 private:
  void SitGrondelOnTheGround();
  void SitObjectsOnTheGround();

  /// The ground's events to the spawner and the background.
  GroundWiring groundWiring_;
  /// What the hero and the enemies reach of this controller.
  GameLinks links_{*this};
  RunFlow flow_{*this};
  ComboRewards combo_{*this};
  RunTutorials tutorials_{*this};
  SceneTransition transition_;
};

}  // namespace grondel
