#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace grondel {

class GameController;
struct Skill;

/// The state of play of the main scene: the main menu, the intro in which the nemesis throws its rock at
/// the seated hero, the run, the pause, game over or victory, and the restart. It sets the world's pace
/// (WorldSpeed), from which everything that moves with the world takes its leftward velocity: the base
/// speed times the run's Speed skill, 0 outside a run. It owns the main menu's buttons
/// and switches, the run's distance label and information panel, the full-screen texts (the pause sign,
/// game over and victory), the end-of-run board and the run's report line. A part of GameController,
/// whose designer fields it reads; it calls the controller's other parts where the flow needs them (the
/// combo in a run's frame step, the tutorials at its start, the scene transition to leave).
class RunFlow {
 public:
  enum class State { Menu = 0, Starting = 1, Run = 2, Paused = 3, GameOver = 4, Restarting = 5 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Menu", State::Menu},         E{"Starting", State::Starting}, E{"Run", State::Run},
                      E{"Paused", State::Paused},     E{"GameOver", State::GameOver},
                      E{"Restarting", State::Restarting}};
  }

  explicit RunFlow(GameController& game) : game_(game) {}
  RunFlow(const RunFlow&) = delete;
  RunFlow& operator=(const RunFlow&) = delete;

  /// The opening fade's kind is read here: a scene opened after a restart plays its intro faster.
  void SetupArrival();
  /// Connects the main menu's buttons and switches and fills its labels.
  void SetupMainMenu();
  void FrameStep();

  State GetState() const { return state_; }
  /// The Speed skill's multiplier for this run (1 before the run, 0 after game over).
  float GetSpeedMultiplier() const { return speed_; }

  /// The hero's intro hit has ended: the run begins. Does nothing unless the intro is playing.
  void StartRun();
  void OnGameOver(bool finalEnemyKilled);
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void Pause();
  void OnFury(bool enabled);

  void OnPlayButton();
  void OnSkillsButton();
  void OnInfoButton();
  void OnPauseMainMenuButton();
  bool IsOnRunControl(Vec2 screen) const;
  void HideInfoPanel();
  void OnShowInfoPanelDelay();

 private:
  /// The skill the record's coins now buy, the jump first (a new player's first need), else the
  /// cheapest; null when none.
  const Skill* GetAffordableSkill() const;
  /// The coins earned since the run began (0 outside a run's end).
  int GetRunCoins() const;
  void LockMainMenu();
  void UnlockMainMenu();
  void StartGame();
  void UpdateStartingState();
  void UpdateMainMenu();
  void UpdatePause();
  void Unpause();
  void UpdateGameRestart();
  void ShowInfoPanel();
  /// The distance label, rewritten only when the run has passed another tile.
  void UpdateDistanceText();
  void LeaveForScene(const char* sceneName);
  void OnSfxButton(bool toggled);
  void OnMusicButton(bool toggled);
  /// The run's report line in the log; `outcome` is "won", "lost" or "quit".
  void LogRunReport(const char* outcome) const;
  void SetFullScreenText(const std::string& text, float duration);
  void SetGameOverFullScreenText();
  void SetVictoryFullScreenText();
  void SetPauseFullScreenText();
  void HidePauseFullScreenText();

  GameController& game_;
  State state_ = State::Menu;
  float speed_ = 1.0f;
  float timeScaleBeforePause_ = 1.0f;
  bool scrollMainMenu_ = true;
  /// The tiles the distance label shows; -1 before it shows any.
  int distanceLabelTiles_ = -1;
  std::string textScratch_;  // the distance label's text is built here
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
};

}  // namespace grondel
