#pragma once

#include "adversaries/EnemyController.h"

namespace grondel {

/// An enemy that throws one projectile when the hero comes near (trigger "Attack"), from
/// `projectileSlot`, and records itself as the projectile's thrower. It moves with the ground.
class ThrowingEnemyController : public EnemyController {
  GRONDEL_COMPONENT(ThrowingEnemyController)
 public:
  void ListPooledTemplates(std::vector<PooledTemplate>& out) const override;
  /// Throwing distance, world units.
  float distanceToAttack = 120.0f;
  /// Where the projectile is created.
  Ref<Entity> projectileSlot;
  /// The projectile, normally carrying a Projectile; optional (the throw still plays).
  const Template* projectilePrefab = nullptr;

  bool HasAttacked() const { return run_.hasAttacked; }

  void OnCreate() override;
  void FrameStep() override;
  void PhysicsStep() override { MoveWithGround(); }

 private:
  void Attack();

  struct RunState {
    float squaredDistanceToAttack = 14400.0f;
    bool hasAttacked = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
