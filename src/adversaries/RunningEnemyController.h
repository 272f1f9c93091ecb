#pragma once

#include <array>
#include <string>

#include "adversaries/EnemyController.h"

namespace grondel {

class AudioSource;

/// An enemy that turns about and runs away when the hero comes near (trigger "Run", a scream), and that
/// a pit holds: once its trigger touches a "Trap" tile it moves with the ground, plays its trapped state
/// and never runs again.
class RunningEnemyController : public EnemyController {
  GRONDEL_COMPONENT(RunningEnemyController)
 public:
  enum class State { Idle = 0, Running = 1, Trapped = 2 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Idle", State::Idle}, E{"Running", State::Running}, E{"Trapped", State::Trapped}};
  }

  /// Animation state played when the enemy is trapped.
  std::string idleAnimationName;
  /// World units per second relative to the ground, to the right.
  float runningSpeed = 30.0f;
  /// World units to the hero below which the enemy starts running.
  float distanceToRun = 90.0f;
  /// Played when it starts running; optional.
  Ref<AudioSource> screamAudioSource;

  State GetState() const { return run_.state; }

  void OnCreate() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Run();

  struct RunState {
    float squaredDistanceToRun = 8100.0f;
    State state = State::Idle;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
