#include "hero/GrondelAttacks.h"

#include <algorithm>

#include "adversaries/ObstacleController.h"
#include "hero/GrondelController.h"
#include "hero/GrondelLinks.h"
#include "hero/GrondelPalette.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

using State = GrondelController::State;

// ---- attack modes ----

void GrondelAttacks::StartAttackMode(AttackState attack, float attackRadius, float attackDuration) {
  StartContinuousAttackMode(attack, attackRadius);
  useAttackDuration = true;
  remainingAttackDuration = attackDuration;
}

void GrondelAttacks::StartContinuousAttackMode(AttackState attack, float attackRadius) {
  attackState = attack;
  useAttackDuration = false;
  targetHitDuringAttack = false;
  // One weapon circle for every attack: only its radius changes, nothing is made per hit.
  if (Entity* weapon = hero.hitCheckTrigger.Get()) {
    weapon->SetActive(true);
    if (auto* circle = weapon->GetComponent<CircleCollider>()) circle->SetRadius(attackRadius);
  }
}

void GrondelAttacks::UpdateAttack() {
  if (attackState == AttackState::None || !useAttackDuration) return;
  remainingAttackDuration -= Time::DeltaTime();
  if (remainingAttackDuration <= 0.0f) StopAttackMode();
}

void GrondelAttacks::StopAttackMode() {
  if (attackState == AttackState::None) return;
  if (Entity* weapon = hero.hitCheckTrigger.Get()) weapon->SetActive(false);
  if (targetHitDuringAttack || attackState == AttackState::Rolling || attackState == AttackState::Fury) {
    hitCooldownProgress = hero.successfulHitCooldown;
  } else {
    hero.dialog.MissedHit();
    hitCooldownProgress = hero.failedHitCooldown;
  }
  attackState = AttackState::None;
}

void GrondelAttacks::UpdateHitCooldown(float dt) {
  if (hitCooldownProgress <= 0.0f) return;
  hitCooldownProgress -= dt;
  if (hitCooldownProgress <= 0.0f && hero.dialog.IsMissedHit()) hero.dialog.Hide();
}

// ---- the attacks of a run ----

bool GrondelAttacks::CanAttack() const {
  if (hitCooldownProgress > 0.0f) return false;
  const bool free =
      attackState == AttackState::None || attackState == AttackState::Rolling || attackState == AttackState::Fury;
  // A successful attack may be chained at once; a missed one must run out.
  if (!free && !targetHitDuringAttack) return false;
  const GrondelMovement& movement = hero.GetMovement();
  if (movement.IsEarlyJumpPhase()) return false;
  const Rigidbody* body = movement.GetRigidbody();
  const float vy = body ? body->Velocity().y : 0.0f;
  return movement.IsDoubleJump() || vy <= hero.maxVelocityForJumpAttack;
}

void GrondelAttacks::GroundAttack() {
  const int index = hero.anim.GroundAttack();
  GrondelLinks::PlayRandomVoiceSfx(hero.groundAttacksSfx, false);
  // The fury's weapon ring stays in force; the attack only shows.
  if (hero.GetFury().IsFuryOn()) return;
  const auto i = static_cast<size_t>(index);
  const GrondelStats& s = hero.GetStats();
  const float radius = i < s.groundAttacksHitCheckRadius.size() ? s.groundAttacksHitCheckRadius[i] : 0.0f;
  const float duration = i < s.groundAttacksDuration.size() ? s.groundAttacksDuration[i] : 0.0f;
  StartAttackMode(GetGroundAttackForIndex(index), radius, duration);
  // A target hit just before is still ahead of the hero: the new attack counts as a hit from the start.
  targetHitDuringAttack = lastHitDistance > 0.0f;
}

void GrondelAttacks::JumpAttack() {
  const GrondelStats& s = hero.GetStats();
  if (!s.canJumpAttack) return;
  if (!hero.GetFury().IsFuryOn()) StartContinuousAttackMode(AttackState::JumpAttack, s.jumpAttackHitCheckRadius);
  doubleJumpAttack = false;
  hero.anim.JumpAttack();
  AfterJumpAttacks(s.jumpAttackForce);
  GrondelLinks::PlayVoiceSfx(hero.jumpAttackSfx, false);
}

void GrondelAttacks::DoubleJumpAttack() {
  const GrondelStats& s = hero.GetStats();
  if (!s.canDoubleJumpAttack) return;
  if (!hero.GetFury().IsFuryOn()) {
    StartContinuousAttackMode(AttackState::DoubleJumpAttack, s.doubleJumpAttackHitCheckRadius);
  }
  doubleJumpAttack = true;
  hero.anim.DoubleJumpAttack();
  AfterJumpAttacks(s.doubleJumpAttackForce);
  GrondelLinks::PlayVoiceSfx(hero.doubleJumpAttackSfx, false);
}

void GrondelAttacks::AfterJumpAttacks(float attackForce) {
  hero.GetMovement().Dive(attackForce);
  jumpAttack = true;
}

void GrondelAttacks::FinishJumpAttack() {
  GrondelMovement& movement = hero.GetMovement();
  const GrondelStats& s = hero.GetStats();
  if (movement.IsDoubleJump()) {
    GrondelLinks::DownShake();
    if (attackState != AttackState::Fury) {
      useAttackDuration = true;
      remainingAttackDuration = s.doubleJumpAttackAfterLandingDuration;
    }
    GrondelLinks::PlayFxSfx(hero.doubleJumpAttackFinishSfx);
  } else if (attackState != AttackState::Fury) {
    useAttackDuration = true;
    remainingAttackDuration = s.jumpAttackAfterLandingDuration;
  }
  jumpAttack = false;
  doubleJumpAttack = false;
  movement.EndDoubleJump();
}

void GrondelAttacks::Roll() {
  const GrondelStats& s = hero.GetStats();
  hero.anim.Roll();
  remainingRollsCount = s.rollsCount;
  if (attackState != AttackState::Fury) StartContinuousAttackMode(AttackState::Rolling, s.rollAttackHitCheckRadius);
  hero.GetFuryFx().SetFuryChargeParticlesRadius(hero.furyChargeParticlesRollRadius);
  PlayRollSfx();
}

void GrondelAttacks::PlayRollSfx() {
  GrondelLinks::PlayLoop1Sfx(hero.rollSfx, GrondelLinks::EffectiveSpeedMultiplier());
}

void GrondelAttacks::CommonRollAnimationFinished() {
  --remainingRollsCount;
  if (remainingRollsCount >= 1) return;
  hero.anim.Run();
  if (attackState != AttackState::Fury) StopAttackMode();
  hero.GetFuryFx().SetFuryChargeParticlesRadius(hero.furyChargeParticlesRadius);
}

// ---- hits ----

bool GrondelAttacks::CanDestructNonDestructable() const {
  if (hero.godMode) return true;
  switch (attackState) {
    case AttackState::GroundAttack1:
    case AttackState::GroundAttack2:
    case AttackState::GroundAttack3:
    case AttackState::GroundAttack4: {
      const auto i = static_cast<size_t>(static_cast<int>(attackState) - static_cast<int>(AttackState::GroundAttack1));
      const auto& unstoppable = hero.GetStats().groundAttacksUnstoppable;
      return i < unstoppable.size() && unstoppable[i];
    }
    case AttackState::Fury: return true;
    default: return false;
  }
}

float GrondelAttacks::GetDestructionForce() const {
  const State state = hero.GetStateId();
  if (state == State::WaitingForFinalHit || state == State::GoingForFinalHit) return hero.finalHitDestructionForce;
  // Debris flies faster the faster the world runs.
  return GrondelLinks::WorldSpeed();
}

bool GrondelAttacks::EnemyHit(Entity& enemy, bool groundAttack, bool finalHit, bool notifyGameController,
                              bool forceAttack) {
  // Hit, paid and broken once: the weapon reports a target at every step until the frame's end.
  if (GrondelLinks::IsEnemyDestroyed(enemy)) return false;
  if (!forceAttack && !CanDestructNonDestructable() && !GrondelLinks::CanEnemyBeAttacked(enemy, groundAttack)) {
    return false;
  }
  const Vec2 position = hero.GetEntity().Position().XY();
  if (finalHit) {
    GrondelLinks::EnemyTakeHit(enemy, position, GetDestructionForce(), true);
  } else {
    if (notifyGameController) GrondelLinks::OnEnemyDestroyed(enemy);
    GrondelLinks::EnemyTakeHit(enemy, position, GetDestructionForce(), false);
  }
  if (GrondelPalette* p = hero.GetPalette()) p->IncreaseBloodMarksIntensity();
  return true;
}

bool GrondelAttacks::ObstacleHit(Entity& obstacle, bool finalHit, bool notifyGameController) {
  auto* o = obstacle.GetComponentInParent<ObstacleController>();
  // Broken once: the weapon reports a target at every step, and the destruction comes at the frame's end.
  if (!o || o->IsDestroyed()) return false;
  if (!CanDestructNonDestructable() && !o->destructible) return false;
  if (!finalHit && notifyGameController) GrondelLinks::OnObstacleDestroyed(*o);
  o->DynamicDestruct(hero.GetEntity().Position().XY(), GetDestructionForce());
  return true;
}

void GrondelAttacks::TargetReached(float distance) {
  targetHitDuringAttack = true;
  hero.dialog.Hide();
  lastHitDistance = std::max(lastHitDistance, distance);
}

void GrondelAttacks::UpdateLastHitDistance() {
  if (lastHitDistance <= 0.0f) return;
  lastHitDistance -= GrondelLinks::WorldSpeed() * Time::DeltaTime();
  if (lastHitDistance <= 0.0f) lastHitDistance = -1.0f;
}

// ---- the last blow ----

void GrondelAttacks::PerformFinalHit() {
  if (hero.GetMovement().IsGrounded()) {
    FinalGroundAttack(1.5f);
  } else {
    FinalDoubleJumpAttack(1.5f);
  }
  hero.dialog.Hide();
  // The game-over save came before this blow (and before the projectiles that broke on him since):
  // their kills reach the file now.
  GrondelLinks::SaveProgress();
}

void GrondelAttacks::FinalGroundAttack(float hitCheckRadiusMultiplier) {
  const int index = hero.anim.GroundAttack();
  GrondelLinks::PlayRandomVoiceSfx(hero.groundAttacksSfx, false);
  const auto i = static_cast<size_t>(index);
  const auto& radii = hero.GetStats().groundAttacksHitCheckRadius;
  const float radius = i < radii.size() ? radii[i] : 0.0f;
  CheckFinalHit(true, radius * hitCheckRadiusMultiplier);
}

void GrondelAttacks::FinalDoubleJumpAttack(float hitCheckRadiusMultiplier) {
  const GrondelStats& s = hero.GetStats();
  doubleJumpAttack = true;
  hero.anim.DoubleJumpAttack();
  AfterJumpAttacks(s.doubleJumpAttackForce);
  GrondelLinks::PlayVoiceSfx(hero.doubleJumpAttackSfx, false);
  // The double-jump attack's reach at its highest level, whatever level was bought.
  CheckFinalHit(false, s.finalHitDoubleJumpAttackHitCheckRadius * hitCheckRadiusMultiplier);
}

bool GrondelAttacks::CheckFinalHit(bool groundAttack, float radius) {
  const Vec2 centre = hero.hitCheckTrigger ? hero.hitCheckTrigger->Position().XY() : hero.GetEntity().Position().XY();
  PhysicsWorld& physics = PhysicsWorld::Get();
  bool found = false;
  // Everything is found at this one moment; the hits break their targets at the frame's end, so the
  // colliders of the buffer stay valid while it is read.
  const int enemies = physics.OverlapCircle(centre, radius, hero.hitCheckEnemyLayer, hitCheckResults);
  for (int i = 0; i < enemies; ++i) {
    Collider* c = hitCheckResults[static_cast<size_t>(i)];
    if (c->IsTrigger()) continue;
    found = true;
    // Broken where it stands with the final hit's force, and not paid: the run is over.
    EnemyHit(c->GetEntity(), groundAttack, true, true, false);
  }
  const int obstacles = physics.OverlapCircle(centre, radius, hero.hitCheckObstacleLayer, hitCheckResults);
  for (int i = 0; i < obstacles; ++i) {
    found = true;
    ObstacleHit(hitCheckResults[static_cast<size_t>(i)]->GetEntity(), true, true);
  }
  return found;
}

// ---- what the others read ----

bool GrondelAttacks::IsAttacking() const {
  if ((attackState != AttackState::None && attackState != AttackState::Rolling) || jumpAttack) return true;
  return hero.anim.IsAttacking();
}

bool GrondelAttacks::IsGroundAttack() const {
  switch (attackState) {
    case AttackState::GroundAttack1:
    case AttackState::GroundAttack2:
    case AttackState::GroundAttack3:
    case AttackState::GroundAttack4:
    case AttackState::Rolling:
    case AttackState::Fury: return true;
    default: return false;
  }
}

bool GrondelAttacks::IsAirAttack() const {
  return attackState == AttackState::JumpAttack || attackState == AttackState::DoubleJumpAttack;
}

GrondelAttacks::AttackState GrondelAttacks::GetGroundAttackForIndex(int index) {
  switch (index) {
    case 1: return AttackState::GroundAttack2;
    case 2: return AttackState::GroundAttack3;
    case 3: return AttackState::GroundAttack4;
    default: return AttackState::GroundAttack1;
  }
}

}  // namespace grondel
