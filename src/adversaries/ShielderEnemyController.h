#pragma once

#include "adversaries/EnemyController.h"

namespace grondel {

/// An enemy behind a shield: ground attacks cannot pass it and running into it never breaks it. Once it
/// has survived a collision that ended the hero's run it lowers the shield (trigger "ShieldDown") after
/// `shieldDownDelay` seconds, ready for the final blow. Air attacks hit it at all times.
class ShielderEnemyController : public EnemyController {
  GRONDEL_COMPONENT(ShielderEnemyController)
 public:
  /// Seconds from the survived collision to the lowering of the shield.
  float shieldDownDelay = 0.5f;

  bool CanBeAttackedFromGround() override { return run_.canBeAttackedFromGround; }
  bool CanBeDestroyedOnCollision() override { return false; }
  void OnSurvivedCollision() override;
  void ShieldDown();

  void PhysicsStep() override { MoveWithGround(); }

 private:
  struct RunState {
    bool canBeAttackedFromGround = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
