#pragma once

#include "adversaries/EnemyController.h"

namespace grondel {

/// An enemy that casts a lasting spell when the hero comes near (trigger "Attack"): the attack effect is
/// created at `attackFxSlot` and stays there, and `weaponTrigger`, where the spell burns, is its weapon. A
/// jump attack passes through it when `vulnerableToJumpAttack`. Once the spell has ended the hero's run,
/// the sorcerer stops, goes idle and puts the spell out.
class SorcererEnemyController : public EnemyController {
  GRONDEL_COMPONENT(SorcererEnemyController)
 public:
  void ListPooledTemplates(std::vector<PooledTemplate>& out) const override;
  /// The spell's trigger; switched off when it has ended the hero's run.
  Ref<Collider> weaponTrigger;
  /// Casting distance, world units.
  float distanceToAttack = 120.0f;
  /// Where the attack effect is created, and its parent.
  Ref<Entity> attackFxSlot;
  /// The attack effect (particle systems); optional.
  const Template* attackFxPrefab = nullptr;
  /// True: a jump attack passes through the spell (weakness JumpAttack); false: nothing does.
  bool vulnerableToJumpAttack = true;

  WeaponTriggerWeakness GetWeaponTriggerWeakness() override {
    return vulnerableToJumpAttack ? WeaponTriggerWeakness::JumpAttack : WeaponTriggerWeakness::None;
  }
  void OnWeaponTrigger() override;

  bool IsAttacking() const { return run_.isAttacking; }
  bool CanMove() const { return run_.canMove; }
  Entity* GetAttackFx() const { return run_.attackFx.Get(); }

  void OnCreate() override;
  void FrameStep() override;
  void PhysicsStep() override;

 private:
  void Attack();

  struct RunState {
    float squaredDistanceToAttack = 14400.0f;
    bool isAttacking = false;
    Ref<Entity> attackFx;
    bool canMove = true;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
