#pragma once

#include <array>

#include "adversaries/EnemyController.h"

namespace grondel {

/// An enemy that strikes when the hero comes near: it plays its attack (trigger "Attack") and goes back
/// to idle (trigger "Idle") when the run is over. It moves with the ground in every state.
class AttackingEnemyController : public EnemyController {
  GRONDEL_COMPONENT(AttackingEnemyController)
 public:
  enum class State { Idle = 0, Attacking = 1, GameOver = 2 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Idle", State::Idle}, E{"Attacking", State::Attacking}, E{"GameOver", State::GameOver}};
  }

  /// World units to the hero below which the enemy attacks.
  float distanceToAttack = 20.0f;

  State GetState() const { return run_.state; }

  void OnCreate() override;
  void FrameStep() override;
  void PhysicsStep() override;

 private:
  struct RunState {
    float squaredDistanceToAttack = 400.0f;
    State state = State::Idle;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
