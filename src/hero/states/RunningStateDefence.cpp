// The defensive side of the running state: what the hero's body and sensors meet (enemies, their weapons,
// obstacles, bonuses, pits), his spare lives and the blinking immortality after a lost one.

#include "hero/states/RunningState.h"

#include <cmath>

#include "adversaries/BonusController.h"
#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "hero/GrondelLinks.h"
#include "hero/states/GameOverState.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

using AttackState = GrondelController::AttackState;

namespace {

/// The blink slot: the hero's alpha changes every this many seconds of immortality left.
constexpr float IMMORTALITY_BLINK_SLOT = 0.2f;
/// The short, silent immortality after surviving a pit without a spare life spent.
constexpr float TRAP_GRACE_IMMORTALITY = 0.2f;

}  // namespace

// ---- contacts ----

void RunningState::OnBodyTrigger(Collider& collider) {
  // A deadly strike is waiting for the next frame step: nothing else may change the outcome.
  if (reactToWeaponTrigger) return;
  Entity& other = collider.GetEntity();
  bool died = false;
  if (other.CompareTag("Enemy")) {
    died = CollisionWithEnemy(other);
  } else if (controller.attackState == AttackState::None && other.CompareTag("Obstacle")) {
    // An obstacle touched during an attack is the weapon circle's to break.
    died = CollisionWithObstacle(other);
  } else if (collider.IsEnabled() && other.CompareTag("Bonus")) {
    CollisionWithBonus(other);
    return;
  }
  if (died) ApplyBounceForce(other);
}

void RunningState::OnSensorEnter(Collider& collider) {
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

void RunningState::OnSensorStay(Collider& collider) {
  if (!collider.IsEnabled() || !collider.IsTrigger()) return;
  if (collider.GetEntity().CompareTag("Enemy")) EnemyTrigger(collider);
}

void RunningState::OnSensorExit(Collider& collider) {
  // A pit volume that is switched off or recycled with the hero inside also ends here: the physics sends
  // the exit whatever ended the overlap, so the count never stays up.
  if (!collider.GetEntity().CompareTag("Trap")) return;
  if (inTrapCounter > 0) --inTrapCounter;
}

bool RunningState::CollisionWithEnemy(Entity& enemy) {
  GrondelController& c = controller;
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  // A plain "Enemy" body without a controller of its own breaks like the simplest enemy.
  const bool destroyable = e ? e->CanBeDestroyedOnCollision() : true;
  if ((destroyable && c.attackState != AttackState::None) || c.CanDestructNonDestructable() ||
      CanEnemyBeDestroyedDuringCollision(enemy) || godMode || IsImmortal()) {
    DoEnemyAttack(enemy, false, true);
    return false;
  }
  if (ConsumeLife()) {
    // Killed without coins or fury, unless it is the nemesis (then paid, and the run is won).
    DoEnemyAttack(enemy, true, true);
    return false;
  }
  // The hero dies of it. Fury pressed in this very frame must not outlive him.
  DeactivateFury();
  const Vec2 position = c.GetEntity().Position().XY();
  if (e && e->IsProjectile()) {
    Entity* thrower = e->GetProjectileParent();
    e->TakeStaticHit(position, GetDestructionForce());
    c.GoForFinalHit(thrower);
  } else if (destroyable) {
    // The nemesis broken by the fallen hero still pays, before it breaks (the coin pop-up reads it) and
    // before the run's end saves the coins.
    if (e && e->IsFinalEnemy()) GrondelLinks::OnEnemyDestroyed(enemy);
    if (e) e->TakeStaticHit(position, GetDestructionForce());
    c.GameOver();
    c.dialog.SmashHit();
  } else {
    e->OnSurvivedCollision();
    c.WaitForFinalHit(&e->GetEntity());
  }
  StopFootstepsAndRollSfx();
  GrondelLinks::PlayVoiceSfx(c.enemyCollisionSfx, false);
  return true;
}

bool RunningState::CanEnemyBeDestroyedDuringCollision(Entity& enemy) {
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  if (!e) return false;
  return (e->CanBeAttackedFromAir() && controller.IsAirAttack()) ||
         (e->CanBeAttackedFromGround() && controller.IsGroundAttack());
}

bool RunningState::CollisionWithObstacle(Entity& obstacle) {
  GrondelController& c = controller;
  auto* o = obstacle.GetComponentInParent<ObstacleController>();
  const bool destructible = o && o->destructible;
  // After a lost life a destructible obstacle still pays its coins, unlike an enemy.
  if ((destructible && c.attackState != AttackState::None) || c.CanDestructNonDestructable() || godMode ||
      IsImmortal() || ConsumeLife()) {
    DoObstacleAttack(obstacle, false);
    return false;
  }
  DeactivateFury();
  if (o) o->StaticDestruct(c.GetEntity().Position().XY(), GetDestructionForce());
  c.GameOver();
  c.dialog.SmashHit();
  StopFootstepsAndRollSfx();
  GrondelLinks::PlayVoiceSfx(c.obstacleCollisionSfx, false);
  return true;
}

void RunningState::CollisionWithBonus(Entity& bonus) {
  GrondelController& c = controller;
  auto* b = bonus.GetComponentInParent<BonusController>();
  // Collect() is true for one touch only: two sensors meeting it in one step pay once.
  if (!b || !b->Collect()) return;
  switch (b->type) {
    case BonusType::Coins:
      GrondelLinks::OnCoinsCollected(math::RoundToInt(static_cast<double>(b->value) * c.stats.bonusCoinsMultiplier));
      GrondelLinks::PlayMiscSfx(c.bonusCoinSfx);
      break;
    case BonusType::Fury:
      ChargeFury(static_cast<float>(b->value) * c.stats.bonusFuryMultiplier);
      GrondelLinks::PlayMiscSfx(c.bonusFurySfx);
      break;
  }
}

void RunningState::EnemyTrigger(Collider& collider) {
  // A strike already pending is judged at the next frame step; meanwhile nothing else counts.
  if (reactToWeaponTrigger) return;
  GrondelController& c = controller;
  Entity& weapon = collider.GetEntity();
  if (c.attackState == AttackState::Fury || CanExploitEnemyWeapon(weapon) || godMode || IsImmortal() ||
      ConsumeLife()) {
    return;
  }
  GrondelLinks::PlayVoiceSfx(c.weaponTriggerSfx, false);
  EnemyController* e = GrondelLinks::EnemyOf(weapon);
  weaponTriggerEnemy = e ? &e->GetEntity() : nullptr;
  reactToWeaponTrigger = true;
  ApplyBounceForce(weapon);
}

bool RunningState::CanExploitEnemyWeapon(Entity& enemy) {
  EnemyController* e = GrondelLinks::EnemyOf(enemy);
  if (!e) return false;
  if (godMode) return true;
  switch (e->GetWeaponTriggerWeakness()) {
    case WeaponTriggerWeakness::JumpAttack: return controller.jumpAttack || controller.doubleJumpAttack;
    case WeaponTriggerWeakness::DoubleJumpAttack: return controller.doubleJumpAttack;
    case WeaponTriggerWeakness::None: return false;
  }
  return false;
}

void RunningState::UpdateWeaponTrigger() {
  if (!reactToWeaponTrigger) return;
  reactToWeaponTrigger = false;
  GrondelController& c = controller;
  // A fury started by B in the frame of the strike ends with the run.
  DeactivateFury();
  Entity* enemy = weaponTriggerEnemy.Get();
  weaponTriggerEnemy.Reset();
  EnemyController* e = enemy ? GrondelLinks::EnemyOf(*enemy) : nullptr;
  // An enemy broken meanwhile (it goes at the frame's end) is no one to wait for.
  if (e && !e->IsDestroyed()) {
    e->OnWeaponTrigger();
    c.WaitBeforeGoingForFinalHit(enemy);
  } else {
    c.GameOver();
    c.dialog.SmashHit();
  }
  StopFootstepsAndRollSfx();
}

void RunningState::TrapTrigger(Collider&) {
  // Only the first of overlapping pit volumes is judged.
  if (++inTrapCounter > 1) return;
  GrondelController& c = controller;
  if (c.attackState != AttackState::Fury && !godMode && !IsImmortal() && !ConsumeLife()) {
    GameOver(false);
    c.dialog.Trap();
    GrondelLinks::PlayMiscSfx(GrondelLinks::CurrentTrapSfx());
    return;
  }
  // He survives and jumps out; a pit ends the fury.
  c.StopAttackMode();
  DeactivateFury();
  TrapJumpActions();
  if (!IsImmortal()) immortalityProgress = TRAP_GRACE_IMMORTALITY;
}

void RunningState::ApplyBounceForce(Entity& other) {
  Rigidbody* body = controller.GetRigidbody();
  if (!body) return;
  const Vec3 d = controller.GetEntity().Position() - other.Position();
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  body->SetVelocity({0.0f, 0.0f});
  // Two bodies at one point give no direction: the hero only stops.
  if (length <= 0.0f) return;
  const float scale = controller.bounceForce / length;
  body->AddForce({d.x * scale, d.y * scale}, Rigidbody::ForceMode::Force);
}

float RunningState::GetDestructionForce() const { return GrondelLinks::WorldSpeed(); }

// ---- lives and immortality ----

bool RunningState::ConsumeLife() {
  if (lives <= 0) return false;
  GrondelController& c = controller;
  --lives;
  UpdateLives();
  StartImmortality();
  if (hasFury) ResetFuryCharge();
  GrondelLinks::OnSurvivedDeadlyCollision();
  GrondelLinks::PlayVoiceSfx(c.lifeLostSfx, true);
  return true;
}

void RunningState::StartImmortality() {
  const float duration = controller.stats.immortalityDuration;
  // A catalogue without immortality gives none, and no sound that nothing would ever stop.
  if (duration <= 0.0f) {
    FinishImmortality();
    return;
  }
  immortalityProgress = duration;
  GrondelLinks::PlayLoop2Sfx(controller.immortalitySfx, 1.0f);
}

void RunningState::UpdateImmortality() {
  if (immortalityProgress <= 0.0f) return;
  immortalityProgress -= Time::DeltaTime();
  if (immortalityProgress <= 0.0f) {
    FinishImmortality();
    return;
  }
  const int slot = static_cast<int>(immortalityProgress / IMMORTALITY_BLINK_SLOT);
  if (SpriteRenderer* sprite = sr.Get()) sprite->color.a = slot % 2 == 1 ? immortalityAlpha1 : immortalityAlpha2;
  // The sound fades out with the time left; the pit's short grace plays none.
  const float duration = controller.stats.immortalityDuration;
  GrondelLinks::SetLoop2SfxVolume(duration > 0.0f ? std::fmin(immortalityProgress / duration, 1.0f) : 0.0f);
}

void RunningState::FinishImmortality() {
  immortalityProgress = -1.0f;
  if (SpriteRenderer* sprite = sr.Get()) sprite->color.a = 1.0f;
  GrondelLinks::StopLoop2Sfx();
}

void RunningState::UpdateLives() { controller.SetLivesDisplay(lives); }

// ---- the end of the run from here ----

void RunningState::GameOver(bool finalEnemy) {
  GrondelController& c = controller;
  c.finalEnemyKilled = finalEnemy;
  DeactivateFury();
  FinishImmortality();
  c.ChangeState(*c.gameOverState);
  StopFootstepsAndRollSfx();
  if (finalEnemy) GrondelLinks::PlayVoiceSfx(c.winLaughSfx, true);
}

void RunningState::OnNemesisFleed() { GameOver(false); }

}  // namespace grondel
