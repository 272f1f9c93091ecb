#include "hero/states/RunningContacts.h"

#include "adversaries/BonusController.h"
#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "hero/GrondelController.h"
#include "hero/GrondelLinks.h"
#include "hero/states/RunningState.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace grondel {

using AttackState = GrondelController::AttackState;

void RunningContacts::StartRun() { godMode = hero.godMode; }

// ---- contacts ----

void RunningContacts::OnBodyTrigger(Collider& collider) {
  // A deadly strike is waiting for the next frame step: nothing else may change the outcome.
  if (reactToWeaponTrigger) return;
  Entity& other = collider.GetEntity();
  bool died = false;
  if (other.CompareTag("Enemy")) {
    died = CollisionWithEnemy(other);
  } else if (hero.GetAttacks().GetAttackState() == AttackState::None && other.CompareTag("Obstacle")) {
    // An obstacle touched during an attack is the weapon circle's to break.
    died = CollisionWithObstacle(other);
  } else if (collider.IsEnabled() && other.CompareTag("Bonus")) {
    CollisionWithBonus(other);
    return;
  }
  if (died) hero.GetMovement().ApplyBounceForce(other);
}

void RunningContacts::OnSensorEnter(Collider& collider) {
  if (!collider.IsEnabled()) return;
  Entity& other = collider.GetEntity();
  // The hero's own trigger box overlaps enemy bodies too; those are the body trigger's. Only an enemy's
  // trigger (a weapon, a spell) is a strike.
  if (other.CompareTag("Enemy")) {
    if (collider.IsTrigger()) EnemyTrigger(collider);
  } else if (other.CompareTag("Trap")) {
    TrapTrigger(collider);
  } else if (other.CompareTag("Bonus")) {
    // Bonuses float in triggers, which the body relay passes over: the hero's own sensor takes them.
    // Collect() lets only one of the two sensors pay.
    CollisionWithBonus(other);
  }
}

void RunningContacts::OnSensorStay(Collider& collider) {
  if (!collider.IsEnabled() || !collider.IsTrigger()) return;
  if (collider.GetEntity().CompareTag("Enemy")) EnemyTrigger(collider);
}

void RunningContacts::OnSensorExit(Collider& collider) {
  // A pit volume that is switched off or recycled with the hero inside also ends here: the physics sends
  // the exit whatever ended the overlap, so the count never stays up.
  if (!collider.GetEntity().CompareTag("Trap")) return;
  if (inTrapCounter > 0) --inTrapCounter;
}

bool RunningContacts::CollisionWithEnemy(Entity& enemy) {
  const GrondelAttacks& attacks = hero.GetAttacks();
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  // A plain "Enemy" body without a controller of its own breaks like the simplest enemy.
  const bool destroyable = e ? e->CanBeDestroyedOnCollision() : true;
  if ((destroyable && attacks.GetAttackState() != AttackState::None) || attacks.CanDestructNonDestructable() ||
      CanEnemyBeDestroyedDuringCollision(enemy) || godMode || hero.GetLives().IsImmortal()) {
    running.DoEnemyAttack(enemy, false, true);
    return false;
  }
  if (hero.GetLives().ConsumeLife()) {
    // Killed without coins or fury, unless it is the nemesis (then paid, and the run is won).
    running.DoEnemyAttack(enemy, true, true);
    return false;
  }
  // The hero dies of it. Fury pressed in this very frame must not outlive him.
  hero.GetFury().DeactivateFury();
  const Vec2 position = hero.GetEntity().Position().XY();
  if (e && e->IsProjectile()) {
    Entity* thrower = e->GetProjectileParent();
    e->TakeStaticHit(position, attacks.GetDestructionForce());
    hero.GoForFinalHit(thrower);
  } else if (destroyable) {
    // The nemesis broken by the fallen hero still pays, before it breaks (the coin pop-up reads it) and
    // before the run's end saves the coins.
    if (e && e->IsFinalEnemy()) GrondelLinks::OnEnemyDestroyed(enemy);
    if (e) e->TakeStaticHit(position, attacks.GetDestructionForce());
    hero.GameOver();
    hero.dialog.SmashHit();
  } else {
    e->OnSurvivedCollision();
    hero.WaitForFinalHit(&e->GetEntity());
  }
  hero.GetMovement().StopFootstepsAndRollSfx();
  GrondelLinks::PlayVoiceSfx(hero.enemyCollisionSfx, false);
  return true;
}

bool RunningContacts::CanEnemyBeDestroyedDuringCollision(Entity& enemy) {
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  if (!e) return false;
  return (e->CanBeAttackedFromAir() && hero.GetAttacks().IsAirAttack()) ||
         (e->CanBeAttackedFromGround() && hero.GetAttacks().IsGroundAttack());
}

bool RunningContacts::CollisionWithObstacle(Entity& obstacle) {
  const GrondelAttacks& attacks = hero.GetAttacks();
  GrondelLives& lives = hero.GetLives();
  auto* o = obstacle.GetComponentInParent<ObstacleController>();
  const bool destructible = o && o->destructible;
  // After a lost life a destructible obstacle still pays its coins, unlike an enemy.
  if ((destructible && attacks.GetAttackState() != AttackState::None) || attacks.CanDestructNonDestructable() ||
      godMode || lives.IsImmortal() || lives.ConsumeLife()) {
    running.DoObstacleAttack(obstacle, false);
    return false;
  }
  hero.GetFury().DeactivateFury();
  if (o) o->StaticDestruct(hero.GetEntity().Position().XY(), attacks.GetDestructionForce());
  hero.GameOver();
  hero.dialog.SmashHit();
  hero.GetMovement().StopFootstepsAndRollSfx();
  GrondelLinks::PlayVoiceSfx(hero.obstacleCollisionSfx, false);
  return true;
}

void RunningContacts::CollisionWithBonus(Entity& bonus) {
  auto* b = bonus.GetComponentInParent<BonusController>();
  // Collect() is true for one touch only: two sensors meeting it in one step pay once.
  if (!b || !b->Collect()) return;
  switch (b->type) {
    case BonusType::Coins:
      GrondelLinks::OnCoinsCollected(
          math::RoundToInt(static_cast<double>(b->value) * hero.GetStats().bonusCoinsMultiplier));
      GrondelLinks::PlayMiscSfx(hero.bonusCoinSfx);
      break;
    case BonusType::Fury:
      hero.GetFury().ChargeFury(static_cast<float>(b->value) * hero.GetStats().bonusFuryMultiplier);
      GrondelLinks::PlayMiscSfx(hero.bonusFurySfx);
      break;
  }
}

void RunningContacts::EnemyTrigger(Collider& collider) {
  // A strike already pending is judged at the next frame step; meanwhile nothing else counts.
  if (reactToWeaponTrigger) return;
  Entity& weapon = collider.GetEntity();
  GrondelLives& lives = hero.GetLives();
  if (hero.GetAttacks().GetAttackState() == AttackState::Fury || CanExploitEnemyWeapon(weapon) || godMode ||
      lives.IsImmortal() || lives.ConsumeLife()) {
    return;
  }
  GrondelLinks::PlayVoiceSfx(hero.weaponTriggerSfx, false);
  EnemyController* e = GrondelLinks::EnemyOf(weapon);
  weaponTriggerEnemy = e ? &e->GetEntity() : nullptr;
  reactToWeaponTrigger = true;
  hero.GetMovement().ApplyBounceForce(weapon);
}

bool RunningContacts::CanExploitEnemyWeapon(Entity& enemy) {
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  if (!e) return false;
  if (godMode) return true;
  const GrondelAttacks& attacks = hero.GetAttacks();
  switch (e->GetWeaponTriggerWeakness()) {
    case WeaponTriggerWeakness::JumpAttack: return attacks.IsJumpAttack() || attacks.IsDoubleJumpAttack();
    case WeaponTriggerWeakness::DoubleJumpAttack: return attacks.IsDoubleJumpAttack();
    case WeaponTriggerWeakness::None: return false;
  }
  return false;
}

void RunningContacts::UpdateWeaponTrigger() {
  if (!reactToWeaponTrigger) return;
  reactToWeaponTrigger = false;
  // A fury started by B in the frame of the strike ends with the run.
  hero.GetFury().DeactivateFury();
  Entity* enemy = weaponTriggerEnemy.Get();
  weaponTriggerEnemy.Reset();
  EnemyController* e = enemy ? GrondelLinks::EnemyOf(*enemy) : nullptr;
  // An enemy broken meanwhile (it goes at the frame's end) is no one to wait for.
  if (e && !e->IsDestroyed()) {
    e->OnWeaponTrigger();
    hero.WaitBeforeGoingForFinalHit(enemy);
  } else {
    hero.GameOver();
    hero.dialog.SmashHit();
  }
  hero.GetMovement().StopFootstepsAndRollSfx();
}

void RunningContacts::TrapTrigger(Collider&) {
  // Only the first of overlapping pit volumes is judged.
  if (++inTrapCounter > 1) return;
  GrondelLives& lives = hero.GetLives();
  const bool inFury = hero.GetAttacks().GetAttackState() == AttackState::Fury;
  if (!inFury && !godMode && !lives.IsImmortal() && !lives.ConsumeLife()) {
    running.GameOver(false);
    hero.dialog.Trap();
    GrondelLinks::PlayMiscSfx(GrondelLinks::CurrentTrapSfx());
    return;
  }
  // He survives and jumps out; a pit ends the fury.
  hero.GetAttacks().StopAttackMode();
  hero.GetFury().DeactivateFury();
  hero.GetMovement().TrapJump();
  lives.StartTrapGraceImmortality();
}

}  // namespace grondel
