// The attack side of GrondelController: the weapon circle's attack modes, the dive and its landing, the
// roll, and what a hit does to an enemy or an obstacle.

#include "hero/GrondelController.h"

#include "adversaries/ObstacleController.h"
#include "hero/GrondelLinks.h"
#include "hero/GrondelPalette.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

// Holds an attack as `attackState` plus an active weapon circle, and lets that pair decide what a
// contact may break. A start method sets both, UpdateAttack runs down a timed attack, and
// StopAttackMode closes it and picks the cooldown. Dives and rolls begin without a time limit:
// FinishJumpAttack gives a dive its remaining time on landing, while a roll ends by counting
// animation passes. EnemyHit and ObstacleHit read `attackState` through CanDestructNonDestructable
// and report whether the target took the hit.
void GrondelController::StartAttackMode(AttackState attack, float attackRadius, float attackDuration) {
  StartContinuousAttackMode(attack, attackRadius);
  // Must follow the call above, which clears this flag.
  useAttackDuration = true;
  remainingAttackDuration = attackDuration;
}

// Replaces an attack in progress without closing it: no cooldown, no bubble, and the hit flag
// starts over.
void GrondelController::StartContinuousAttackMode(AttackState attack, float attackRadius) {
  attackState = attack;
  useAttackDuration = false;
  targetHitDuringAttack = false;
  // One weapon circle for every attack: only its radius changes, nothing is made per hit.
  if (Entity* weapon = hitCheckTrigger.Get()) {
    weapon->SetActive(true);
    if (auto* circle = weapon->GetComponent<CircleCollider>()) circle->SetRadius(attackRadius);
  }
}

void GrondelController::UpdateAttack() {
  if (attackState == AttackState::None || !useAttackDuration) return;
  remainingAttackDuration -= Time::DeltaTime();
  if (remainingAttackDuration <= 0.0f) StopAttackMode();
}

// Does nothing without an attack, so a repeated call neither restarts the cooldown nor shows the
// bubble again.
void GrondelController::StopAttackMode() {
  if (attackState == AttackState::None) return;
  if (Entity* weapon = hitCheckTrigger.Get()) weapon->SetActive(false);
  // A roll or a fury counts as successful even if it touched nothing: 0.1 s of cooldown by default
  // instead of 0.4 s.
  if (targetHitDuringAttack || attackState == AttackState::Rolling || attackState == AttackState::Fury) {
    hitCooldownProgress = successfulHitCooldown;
  } else {
    dialog.MissedHit();
    hitCooldownProgress = failedHitCooldown;
  }
  attackState = AttackState::None;
}

void GrondelController::AfterJumpAttacks(float attackForce) {
  if (Rigidbody* body = rb.Get()) {
    // Vertical speed is dropped first, so the dive is equally strong whether he was rising or
    // falling; the sideways speed stays.
    body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, -attackForce}, Rigidbody::ForceMode::Force);
  }
  jumpAttack = true;
}

void GrondelController::FinishJumpAttack() {
  // Goes by `doubleJump`, so it must be read before the flags are cleared below. During a fury the
  // attack's timing is left alone.
  if (doubleJump) {
    GrondelLinks::DownShake();
    if (attackState != AttackState::Fury) {
      useAttackDuration = true;
      remainingAttackDuration = stats.doubleJumpAttackAfterLandingDuration;
    }
    GrondelLinks::PlayFxSfx(doubleJumpAttackFinishSfx);
  } else if (attackState != AttackState::Fury) {
    useAttackDuration = true;
    remainingAttackDuration = stats.jumpAttackAfterLandingDuration;
  }
  jumpAttack = false;
  doubleJumpAttack = false;
  doubleJump = false;
}

bool GrondelController::CanRoll() const {
  // Grounded with `doubleJump` still set means a double jump has just landed; once
  // FinishJumpAttack clears the flag, no roll is possible.
  return stateId == State::Running && stats.rollsCount > 0 && grounded && doubleJump;
}

void GrondelController::Roll() {
  anim.Roll();
  remainingRollsCount = stats.rollsCount;
  // A fury keeps its own attack and circle radius while he rolls.
  if (attackState != AttackState::Fury) StartContinuousAttackMode(AttackState::Rolling, stats.rollAttackHitCheckRadius);
  SetFuryChargeParticlesRadius(furyChargeParticlesRollRadius);
  PlayRollSfx();
}

void GrondelController::PlayRollSfx() { GrondelLinks::PlayLoop1Sfx(rollSfx, GrondelLinks::EffectiveSpeedMultiplier()); }

void GrondelController::CommonRollAnimationFinished() {
  // With a `rollsCount` of 3, the first two passes leave 2 and 1 and return; the third leaves 0
  // and ends the roll.
  --remainingRollsCount;
  if (remainingRollsCount >= 1) return;
  anim.Run();
  if (attackState != AttackState::Fury) StopAttackMode();
  SetFuryChargeParticlesRadius(furyChargeParticlesRadius);
}

bool GrondelController::CanDestructNonDestructable() const {
  if (godMode) return true;
  switch (attackState) {
    case AttackState::GroundAttack1:
    case AttackState::GroundAttack2:
    case AttackState::GroundAttack3:
    case AttackState::GroundAttack4: {
      // GroundAttack3 has the value 3, so it reads index 2. An index beyond the table counts as
      // stoppable.
      const auto i = static_cast<size_t>(static_cast<int>(attackState) - static_cast<int>(AttackState::GroundAttack1));
      return i < stats.groundAttacksUnstoppable.size() && stats.groundAttacksUnstoppable[i];
    }
    case AttackState::Fury: return true;
    default: return false;
  }
}

float GrondelController::GetDestructionForce() const {
  // Chosen by the current state, not by the `finalHit` argument of the hit methods.
  if (stateId == State::WaitingForFinalHit || stateId == State::GoingForFinalHit) return finalHitDestructionForce;
  // Debris flies faster the faster the world runs.
  return GrondelLinks::WorldSpeed();
}

bool GrondelController::EnemyHit(Entity& enemy, bool groundAttack, bool finalHit, bool notifyGameController,
                                 bool forceAttack) {
  // Hit, paid and broken once: the weapon reports a target at every step until the frame's end.
  if (GrondelLinks::IsEnemyDestroyed(enemy)) return false;
  // The enemy's own rule is asked last; a forced attack, god mode, an unstoppable attack or a fury
  // overrides it.
  if (!forceAttack && !CanDestructNonDestructable() && !GrondelLinks::CanEnemyBeAttacked(enemy, groundAttack)) {
    return false;
  }
  const Vec2 position = GetEntity().Position().XY();
  if (finalHit) {
    GrondelLinks::EnemyTakeHit(enemy, position, GetDestructionForce(), true);
  } else {
    if (notifyGameController) GrondelLinks::OnEnemyDestroyed(enemy);
    GrondelLinks::EnemyTakeHit(enemy, position, GetDestructionForce(), false);
  }
  if (GrondelPalette* p = palette.Get()) p->IncreaseBloodMarksIntensity();
  return true;
}

bool GrondelController::ObstacleHit(Entity& obstacle, bool finalHit, bool notifyGameController) {
  // Searched through the parents, so the collider that was hit may sit on a child of the obstacle.
  auto* o = obstacle.GetComponentInParent<ObstacleController>();
  // Broken once: the weapon reports a target at every step, and the destruction comes at the frame's end.
  if (!o || o->IsDestroyed()) return false;
  if (!CanDestructNonDestructable() && !o->destructible) return false;
  if (!finalHit && notifyGameController) GrondelLinks::OnObstacleDestroyed(*o);
  o->DynamicDestruct(GetEntity().Position().XY(), GetDestructionForce());
  return true;
}

}  // namespace grondel
