#pragma once

#include <array>
#include <cstdint>

#include "autoplay/AutoplayBrain.h"
#include "autoplay/AutoplaySight.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Button;
class Entity;
class GameController;
class InfoMenuController;
class InputSystem;
class SkillsMenuController;

/// The automatic player. After every frame it looks at the screen the way a player does (the hero and
/// what lies ahead of him, the buttons of the menus), decides on the picture of a reaction time ago and
/// queues its touches into the input layer for the next frame, exactly as fingers would arrive: it never
/// calls the hero or the menus. In the main menu it taps Play, after game over it taps to restart.
/// On a tour it also walks to the tent between runs, buys what it can afford, reads the board of deeds
/// and comes back. Its own random draws come from its seed, never from the game's, so a recording of a
/// run replays to the same end.
class Autoplayer {
 public:
  struct Settings {
    AutoplaySkill skill = AutoplaySkill::Good();
    uint64_t seed = 0;
    /// Between runs: the tent (buying what can be afforded) and the board of deeds, not only restarts.
    bool tour = false;
    /// Runs to play before quitting (through the input, so that a replay quits in the same frame);
    /// 0: for ever.
    int runs = 0;
  };

  explicit Autoplayer(const Settings& settings);

  /// Looks at the frame just finished and queues the touches of the next.
  void AfterFrame(InputSystem& input);

  /// Seconds between the taps of the menus: a player reads before he taps.
  static constexpr float MENU_TAP_INTERVAL = 0.45f;
  /// Seconds after a menu scene appears before the first tap (its fade in).
  static constexpr float SCENE_SETTLE = 1.3f;
  /// Seconds the end-of-run board is read before the restart tap: a player retrying at once, a little
  /// after the game takes the tap (its cool-down of 0.5 s, in which the board fades in).
  static constexpr float GAME_OVER_READ = 0.8f;
  static constexpr size_t SIGHT_RING = 64;

 private:
  enum class Scene { Other, Main, Skills, Info };

  void Look(AutoplaySight& sight) const;
  /// Learns from the hero's flights how fast a jump and a double jump really send him up (a player
  /// learns how high his hero jumps), and gives the sight those speeds.
  void LearnFlight(const AutoplaySight& before, AutoplaySight& now);
  void LookAtThings(AutoplaySight& sight, float worldSpeed) const;
  void PlayMain(GameController& game, InputSystem& input, double now);
  /// The scene's opening fade still covers the main menu.
  static bool IsFadingIn(const GameController& game);
  void PlaySkills(SkillsMenuController& menu, InputSystem& input, double now);
  void PlayInfo(InputSystem& input, double now);
  /// The picture seen a reaction time before `now` (the oldest kept when the ring is too short).
  const AutoplaySight& Seen(double now) const;
  void Tap(InputSystem& input, Vec2 screen);
  /// Taps a button where it is drawn; false when it is not there to be tapped.
  bool TapButton(InputSystem& input, Button* button);
  void Quit(InputSystem& input);

  Settings settings_;
  AutoplayBrain brain_;
  std::array<AutoplaySight, SIGHT_RING> sights_{};
  size_t newest_ = 0;
  size_t sightCount_ = 0;

  Scene scene_ = Scene::Other;
  Ref<GameController> game_;
  Ref<SkillsMenuController> skills_;
  Ref<InfoMenuController> info_;
  /// When the current scene appeared and when the player may tap next (unscaled seconds).
  double sceneSince_ = 0.0;
  double nextTap_ = 0.0;
  bool wasGameOver_ = false;
  /// The hero was running when last seen: his fall is logged once.
  bool heroRunning_ = false;
  double gameOverSince_ = 0.0;
  int runsFinished_ = 0;
  int lastRunTiles_ = 0;
  /// The flight being watched: none, a jump from the ground, or a double jump; the height it started
  /// from, the upward speed before a double jump, and the highest point so far.
  enum class Flight { None, Jump, DoubleJump };
  Flight flight_ = Flight::None;
  float flightBase_ = 0.0f;
  float flightSpeedBefore_ = 0.0f;
  float flightApex_ = 0.0f;
  /// Upward speeds learnt from the last flights; 0 until one has been seen.
  float learntJumpSpeed_ = 0.0f;
  float learntDoubleJumpSpeed_ = 0.0f;
  /// Menu visits since the start, to vary the tour.
  int menuVisits_ = 0;
  bool quitQueued_ = false;
};

}  // namespace grondel
