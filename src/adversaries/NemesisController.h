#pragma once

#include <array>

#include "adversaries/EnemyController.h"
#include "platform/core/Event.h"

namespace grondel {

class AudioClip;

/// The hero's antagonist. In the main menu it throws the rock that starts a run (OnStartGame) and runs
/// off, or only runs off when the player leaves for a menu scene (OnSkillsMenu). As the final enemy of a
/// run (`finalEnemy`) a hit on it wins; with `runWhenClose` it moves with the ground, flees when the hero
/// comes within `distanceToRun`, and when it leaves the play area the hero is told that it escaped.
///
/// Its state machine needs the triggers "Throw" and "Run", and its throw clip calls
/// OnThrowAnimationFinished at its end.
class NemesisController : public EnemyController {
  GRONDEL_COMPONENT(NemesisController)
 public:
  enum class State { Idle = 0, Throwing = 1, Waiting = 2, Running = 3 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Idle", State::Idle}, E{"Throwing", State::Throwing}, E{"Waiting", State::Waiting},
                      E{"Running", State::Running}};
  }

  /// World units per second relative to the ground, to the right.
  float runningSpeed = 30.0f;
  /// Seconds from the release of the rock to the start of the run.
  float waitBeforRun = 0.5f;
  /// Where the rock is created.
  Ref<Entity> projectileSpawn;
  /// The rock; its entity carries a NemesisRock.
  const Template* projectilePrefab = nullptr;
  /// Flee when the hero comes near, move with the ground while waiting, and report an escape.
  bool runWhenClose = false;
  /// World units to the hero below which it flees.
  float distanceToRun = 60.0f;
  /// A hit on it ends the run in victory.
  bool finalEnemy = false;
  /// Played when the rock is released.
  AudioClip* throwSfx = nullptr;

  /// Raised once by a nemesis that fled from the hero (runWhenClose) when it leaves the screen: the hero,
  /// above the enemies, hears of it here and loses the run.
  static inline Event<> OnFled;

  void OnStartGame() override { Throw(); }
  void OnSkillsMenu() override { Run(); }
  bool IsFinalEnemy() override { return finalEnemy; }
  void OnCleanup() override;

  void Throw();
  /// Called by the throw clip at its end: releases the rock at the hero and runs off a moment later.
  void OnThrowAnimationFinished();
  /// Turns about and runs; a nemesis already running keeps running the same way.
  void Run();
  bool ShouldRun() const;

  State GetState() const { return run_.state; }
  /// The last rock released, while it exists.
  Entity* GetRock() const { return run_.rock.Get(); }

  void OnSetup() override;
  void FrameStep() override;
  void PhysicsStep() override;

 private:
  struct RunState {
    State state = State::Idle;
    float squaredDistanceToRun = 0.0f;
    Ref<Entity> rock;
    bool escapeReported = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
