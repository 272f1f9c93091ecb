#pragma once

#include "adversaries/EnemyController.h"

namespace grondel {

/// A thrown object that flies at the hero faster than the ground: horizontal velocity minus the world
/// speed minus `velocity`, spinning at `angularVelocity`. The hero's body breaks it; when it ends his
/// run he goes for the final blow on its thrower.
class Projectile : public EnemyController {
  GRONDEL_COMPONENT(Projectile)
 public:
  /// World units per second relative to the ground, to the left.
  float velocity = 50.0f;
  /// Degrees per second.
  float angularVelocity = 0.0f;
  /// The enemy that threw it; set by the thrower.
  Ref<Entity> projectileParent;

  bool IsProjectile() override { return true; }
  Entity* GetProjectileParent() override { return projectileParent.Get(); }

  void PhysicsStep() override;
};

}  // namespace grondel
