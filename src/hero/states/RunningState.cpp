#include "hero/states/RunningState.h"

#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "progress/KeyBindings.h"

namespace grondel {

using AttackState = GrondelController::AttackState;

void RunningState::Enter() {
  GrondelController& c = controller;
  contacts.StartRun();
  c.anim.Run();
  c.GetFuryFx().StartFuryChargeParticles();
  c.GetFury().StartRun();
  c.GetLives().StartRun();
  c.GetMovement().PlayFootstepsSfx();
}

void RunningState::FrameStep() {
  if (GrondelLinks::IsGamePaused()) return;
  GrondelController& c = controller;
  UpdateInput();
  c.GetAttacks().UpdateLastHitDistance();
  contacts.UpdateWeaponTrigger();
  // The pending strike may have ended the run: the rest of this step belongs to the running state.
  if (c.GetState() != this) return;
  c.GetFury().UpdateFury();
  c.GetAttacks().UpdateAttack();
  c.GetLives().UpdateImmortality();
  c.CommonUpdate();
}

void RunningState::PhysicsStep() {
  controller.CheckGround();
  controller.UpdateJumpAnimation();
  controller.GetMovement().HoldPlace();
}

void RunningState::UpdateInput() {
  if (controller.ConsumeSkipInputFrame()) return;
  const float half = static_cast<float>(Input::ScreenWidth()) * 0.5f;
  for (const Touch& touch : Input::Touches()) {
    if (touch.phase != TouchPhase::Began || GrondelLinks::IsOnRunControl(touch.position)) continue;
    if (touch.position.x > half) {
      Attack();
    } else {
      Jump();
    }
  }
  // A gamepad: A jumps, X attacks, Y or a shoulder button is the fury key.
  // The keys are the record's (C, V and B unless the settings bound others).
  if (KeyBindings::IsDown(KeyBindings::Action::Jump) || Input::GetKeyDown(Key::PadA)) Jump();
  if (KeyBindings::IsDown(KeyBindings::Action::Attack) || Input::GetKeyDown(Key::PadX)) Attack();
  // Fury at once, charged or not, with or without the skill.
  if (KeyBindings::IsDown(KeyBindings::Action::Fury) || Input::GetKeyDown(Key::PadY) ||
      Input::GetKeyDown(Key::PadLeftShoulder) || Input::GetKeyDown(Key::PadRightShoulder)) {
    controller.GetFury().ActivateFury();
  }
}

// ---- jumps ----

void RunningState::Jump() {
  const GrondelStats& s = controller.GetStats();
  GrondelMovement& movement = controller.GetMovement();
  if (!s.canJump) {
    AnswerJumpWithoutSkill();
    return;
  }
  if (!movement.CanJump()) return;
  if (movement.IsGrounded()) {
    movement.Jump(s.jumpForce);
  } else if (s.canDoubleJump) {
    movement.DoubleJump();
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

// ---- attacks ----

void RunningState::Attack() {
  GrondelController& c = controller;
  GrondelAttacks& attacks = c.GetAttacks();
  const GrondelMovement& movement = c.GetMovement();
  if (!attacks.CanAttack()) return;
  if (attacks.GetAttackState() == AttackState::Rolling) {
    c.GetFuryFx().SetFuryChargeParticlesRadius(c.furyChargeParticlesRadius);
  }
  if (movement.IsGrounded()) {
    attacks.GroundAttack();
    c.GetMovement().PlayFootstepsSfx();
  } else if (movement.IsDoubleJumpAllowed()) {
    attacks.JumpAttack();
  } else {
    attacks.DoubleJumpAttack();
  }
  GrondelLinks::OnAttack();
}

void RunningState::OnAttackTrigger(Collider& other) {
  if (controller.GetAttackState() == AttackState::None || contacts.IsReactingToWeaponTrigger()) return;
  Entity& target = other.GetEntity();
  if (target.CompareTag("Enemy")) {
    DoEnemyAttack(target, false, false);
  } else if (target.CompareTag("Obstacle")) {
    DoObstacleAttack(target, false);
  }
}

void RunningState::DoEnemyAttack(Entity& enemy, bool survivedDeadlyCollision, bool forceAttack) {
  GrondelController& c = controller;
  GrondelAttacks& attacks = c.GetAttacks();
  const bool isFinal = GrondelLinks::IsFinalEnemy(enemy);
  const bool hit =
      attacks.EnemyHit(enemy, attacks.IsGroundAttack(), false, isFinal || !survivedDeadlyCollision, forceAttack);
  if (hit && !survivedDeadlyCollision) c.GetFury().ChargeFury(1.0f);
  // Even an enemy that refuses this kind of attack was reached: no missed-hit bubble.
  attacks.TargetReached(c.GetMovement().GetHorizontalAbsoluteDistanceTo(enemy));
  // The nemesis is down: the run is won.
  if (isFinal) GameOver(true);
}

void RunningState::DoObstacleAttack(Entity& obstacle, bool survivedDeadlyCollision) {
  GrondelController& c = controller;
  GrondelAttacks& attacks = c.GetAttacks();
  attacks.ObstacleHit(obstacle, false, !survivedDeadlyCollision);
  attacks.TargetReached(c.GetMovement().GetHorizontalAbsoluteDistanceTo(obstacle));
}

// ---- roll, footsteps, the end of the run from here ----

void RunningState::OnRollAnimationFinished() {
  controller.GetAttacks().CommonRollAnimationFinished();
  controller.GetMovement().PlayFootstepsSfx();
}

void RunningState::OnInAir() { controller.GetMovement().StopFootstepsAndRollSfx(); }

void RunningState::OnLanded() { controller.GetMovement().PlayFootstepsSfx(); }

void RunningState::GameOver(bool finalEnemy) {
  GrondelController& c = controller;
  c.SetFinalEnemyKilled(finalEnemy);
  c.GetFury().DeactivateFury();
  c.GetLives().FinishImmortality();
  c.GameOver();
  c.GetMovement().StopFootstepsAndRollSfx();
  if (finalEnemy) GrondelLinks::PlayVoiceSfx(c.winLaughSfx, true);
}

void RunningState::OnNemesisFleed() { GameOver(false); }

}  // namespace grondel
