#pragma once

#include "adversaries/EnemyController.h"

namespace grondel {

class BoxCollider;

/// An enemy whose spear is a weapon trigger (a child collider tagged "Enemy"). It moves with the ground
/// until its spear has ended the hero's run; then it stands still for the final blow.
class SpearmanEnemyController : public EnemyController {
  GRONDEL_COMPONENT(SpearmanEnemyController)
 public:
  /// The spear's collider, carried for the template; nothing here reads it.
  Ref<BoxCollider> spearCollider;

  void OnWeaponTrigger() override;
  void PhysicsStep() override;

  bool CanMove() const { return run_.canMove; }

 private:
  struct RunState {
    bool canMove = true;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
