#include "hero/states/RunningState.h"

#include <algorithm>

#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

using AttackState = GrondelController::AttackState;

void RunningState::Enter() {
  GrondelController& c = controller;
  godMode = c.godMode;
  c.anim.Run();
  c.StartFuryChargeParticles();
  hasFury = c.stats.hasFury;
  if (hasFury) {
    ResetFuryCharge();
    ShowFuryProgress();
  } else {
    HideFuryProgress();
  }
  lives = c.stats.lives;
  UpdateLives();
  sr = c.GetComponent<SpriteRenderer>();
  PlayFootstepsSfx();
}

void RunningState::FrameStep() {
  if (GrondelLinks::IsGamePaused()) return;
  UpdateInput();
  UpdateLastHitDistance();
  UpdateWeaponTrigger();
  // The pending strike may have ended the run: the rest of this step belongs to the running state.
  if (controller.GetState() != this) return;
  UpdateFury();
  controller.UpdateAttack();
  UpdateImmortality();
  controller.CommonUpdate();
}

void RunningState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  HoldPlace();
}

void RunningState::HoldPlace() {
  // The run animation puts him back at his place at each pass, but a push between two passes (an enemy
  // walking into him, a body he survives) would still carry his frictionless body off: each physics step
  // his sideways speed is the one that brings him back to his place within that step.
  GrondelController& c = controller;
  Rigidbody* body = c.GetRigidbody();
  if (!body) return;
  const float offset = c.GetBasePositionX() - c.GetEntity().Position().x;
  body->SetVelocity({offset / Time::FixedDeltaTime(), body->Velocity().y});
}

void RunningState::UpdateInput() {
  GrondelController& c = controller;
  if (c.skipInputFrame) {
    c.skipInputFrame = false;
    return;
  }
  const float half = static_cast<float>(Input::ScreenWidth()) * 0.5f;
  for (const Touch& touch : Input::Touches()) {
    if (touch.phase != TouchPhase::Began || GrondelLinks::IsOnRunControl(touch.position)) continue;
    if (touch.position.x > half) {
      Attack();
    } else {
      Jump();
    }
  }
  if (Input::GetKeyDown(Key::C)) Jump();
  if (Input::GetKeyDown(Key::V)) Attack();
  // Fury at once, charged or not, with or without the skill.
  if (Input::GetKeyDown(Key::B)) ActivateFury();
}

void RunningState::UpdateLastHitDistance() {
  if (lastHitDistance <= 0.0f) return;
  lastHitDistance -= GrondelLinks::WorldSpeed() * Time::DeltaTime();
  if (lastHitDistance <= 0.0f) lastHitDistance = -1.0f;
}

// ---- jumps ----

bool RunningState::CanJump() const {
  const GrondelController& c = controller;
  if (!c.stats.canJump || c.jumpAttack) return false;
  if (c.grounded) return !c.earlyJumpPhase;
  return c.doubleJumpAllowed && c.doubleJumpCooldownProgress <= 0.0f;
}

void RunningState::Jump() {
  if (!controller.stats.canJump) {
    AnswerJumpWithoutSkill();
    return;
  }
  if (!CanJump()) return;
  if (controller.grounded) {
    RegularJumpActions();
  } else if (controller.stats.canDoubleJump) {
    DoubleJumpActions();
  }
  // A press that could jump counts for the tutorial even when no double jump is bought.
  GrondelLinks::OnJump();
}

void RunningState::AnswerJumpWithoutSkill() {
  // A new player taps to jump before he has bought the jump: the hero answers with a bubble pointing to
  // the tent, and a grunt when the bubble was not already up (taps in a row are not a drum roll).
  GrondelController& c = controller;
  if (c.dialog.CurrentDialogType() != GrondelDialog::DialogType::NoJump) GrondelLinks::PlayVoiceSfx(c.noJumpSfx, false);
  c.dialog.NoJump();
}

void RunningState::RegularJumpActions() { RegularJumpActionsWithForce(controller.stats.jumpForce); }

void RunningState::RegularJumpActionsWithForce(float jumpForce) {
  GrondelController& c = controller;
  c.doubleJumpCooldownProgress = c.doubleJumpCooldown;
  c.earlyJumpPhase = true;
  if (Rigidbody* body = c.GetRigidbody()) {
    body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, jumpForce}, Rigidbody::ForceMode::Force);
  }
  if (c.attackState == AttackState::Rolling) c.StopAttackMode();
  c.anim.SetGround(false);
  GrondelLinks::PlayVoiceSfx(c.jumpSfx, false);
}

void RunningState::DoubleJumpActions() {
  GrondelController& c = controller;
  c.doubleJumpAllowed = false;
  c.doubleJump = true;
  if (Rigidbody* body = c.GetRigidbody()) {
    // A hero still rising keeps his upward speed; a falling one starts the double jump from rest.
    if (body->Velocity().y < 0.0f) body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, c.stats.doubleJumpForce}, Rigidbody::ForceMode::Force);
  }
  c.anim.SetGround(false);
  GrondelLinks::PlayVoiceSfx(c.doubleJumpSfx, false);
}

void RunningState::TrapJumpActions() {
  const GameState* gameState = GameState::instance;
  const GameData* gameData = GameData::instance;
  if (gameState && gameData && gameState->saveData.jumpLevel <= 0) {
    RegularJumpActionsWithForce(gameData->jump.GetJumpForce(1));
  } else {
    RegularJumpActionsWithForce(controller.stats.jumpForce);
  }
}

// ---- attacks ----

bool RunningState::CanAttack() const {
  const GrondelController& c = controller;
  if (c.hitCooldownProgress > 0.0f) return false;
  const bool free = c.attackState == AttackState::None || c.attackState == AttackState::Rolling ||
                    c.attackState == AttackState::Fury;
  // A successful attack may be chained at once; a missed one must run out.
  if (!free && !c.targetHitDuringAttack) return false;
  if (c.earlyJumpPhase) return false;
  const Rigidbody* body = c.GetRigidbody();
  const float vy = body ? body->Velocity().y : 0.0f;
  return c.doubleJump || vy <= c.maxVelocityForJumpAttack;
}

void RunningState::Attack() {
  if (!CanAttack()) return;
  GrondelController& c = controller;
  if (c.attackState == AttackState::Rolling) c.SetFuryChargeParticlesRadius(c.furyChargeParticlesRadius);
  if (c.grounded) {
    GroundAttack();
    PlayFootstepsSfx();
  } else if (c.doubleJumpAllowed) {
    JumpAttack();
  } else {
    DoubleJumpAttack();
  }
  GrondelLinks::OnAttack();
}

void RunningState::GroundAttack() {
  GrondelController& c = controller;
  const int index = c.anim.GroundAttack();
  GrondelLinks::PlayRandomVoiceSfx(c.groundAttacksSfx, false);
  // The fury's weapon ring stays in force; the attack only shows.
  if (IsFuryOn()) return;
  const auto i = static_cast<size_t>(index);
  const GrondelStats& s = c.stats;
  const float radius = i < s.groundAttacksHitCheckRadius.size() ? s.groundAttacksHitCheckRadius[i] : 0.0f;
  const float duration = i < s.groundAttacksDuration.size() ? s.groundAttacksDuration[i] : 0.0f;
  c.StartAttackMode(GrondelController::GetGroundAttackForIndex(index), radius, duration);
  // A target hit just before is still ahead of the hero: the new attack counts as a hit from the start.
  c.targetHitDuringAttack = lastHitDistance > 0.0f;
}

void RunningState::JumpAttack() {
  GrondelController& c = controller;
  if (!c.stats.canJumpAttack) return;
  if (!IsFuryOn()) c.StartContinuousAttackMode(AttackState::JumpAttack, c.stats.jumpAttackHitCheckRadius);
  c.doubleJumpAttack = false;
  c.anim.JumpAttack();
  c.AfterJumpAttacks(c.stats.jumpAttackForce);
  GrondelLinks::PlayVoiceSfx(c.jumpAttackSfx, false);
}

void RunningState::DoubleJumpAttack() {
  GrondelController& c = controller;
  if (!c.stats.canDoubleJumpAttack) return;
  if (!IsFuryOn()) c.StartContinuousAttackMode(AttackState::DoubleJumpAttack, c.stats.doubleJumpAttackHitCheckRadius);
  c.doubleJumpAttack = true;
  c.anim.DoubleJumpAttack();
  c.AfterJumpAttacks(c.stats.doubleJumpAttackForce);
  GrondelLinks::PlayVoiceSfx(c.doubleJumpAttackSfx, false);
}

void RunningState::OnAttackTrigger(Collider& other) {
  if (controller.attackState == AttackState::None || reactToWeaponTrigger) return;
  Entity& target = other.GetEntity();
  if (target.CompareTag("Enemy")) {
    DoEnemyAttack(target, false, false);
  } else if (target.CompareTag("Obstacle")) {
    DoObstacleAttack(target, false);
  }
}

void RunningState::DoEnemyAttack(Entity& enemy, bool survivedDeadlyCollision, bool forceAttack) {
  GrondelController& c = controller;
  const bool isFinal = GrondelLinks::IsFinalEnemy(enemy);
  const bool hit = c.EnemyHit(enemy, c.IsGroundAttack(), false, isFinal || !survivedDeadlyCollision, forceAttack);
  if (hit && !survivedDeadlyCollision) ChargeFury(1.0f);
  // Even an enemy that refuses this kind of attack was reached: no missed-hit bubble.
  c.targetHitDuringAttack = true;
  c.dialog.Hide();
  const float distance = c.GetHorizontalAbsoluteDistanceTo(enemy);
  // The nemesis is down: the run is won.
  if (isFinal) GameOver(true);
  lastHitDistance = std::max(lastHitDistance, distance);
}

void RunningState::DoObstacleAttack(Entity& obstacle, bool survivedDeadlyCollision) {
  GrondelController& c = controller;
  c.ObstacleHit(obstacle, false, !survivedDeadlyCollision);
  c.targetHitDuringAttack = true;
  c.dialog.Hide();
  lastHitDistance = std::max(lastHitDistance, c.GetHorizontalAbsoluteDistanceTo(obstacle));
}

// ---- roll and footsteps ----

void RunningState::OnRollAnimationFinished() {
  controller.CommonRollAnimationFinished();
  PlayFootstepsSfx();
}

void RunningState::OnInAir() { StopFootstepsAndRollSfx(); }

void RunningState::OnLanded() { PlayFootstepsSfx(); }

void RunningState::PlayFootstepsSfx() {
  if (controller.attackState == AttackState::Rolling) return;
  GrondelLinks::PlayLoop1Sfx(controller.footstepsSfx, GrondelLinks::EffectiveSpeedMultiplier());
}

void RunningState::StopFootstepsAndRollSfx() { GrondelLinks::StopLoop1Sfx(); }

}  // namespace grondel
