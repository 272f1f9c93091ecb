#include "hero/states/GoingForFinalHitState.h"

#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void GoingForFinalHitState::Enter() {
  GrondelController& c = controller;
  c.CommonGameOver(false);
  skipGoingForFinalHitUpdate = false;
  c.anim.SetGround(true);
  // The thrower may be gone already (broken, or cleaned up behind the screen): then he does not walk,
  // and the first frame step ends the approach.
  const Entity* enemy = c.GetFinalHitEnemy();
  if (c.GetMovement().IsGrounded() && enemy && c.GetMovement().GetHorizontalSignedDistanceTo(*enemy) > goingForFinalHitDistance) {
    PlayWalkForFinalHitAnimation();
  } else {
    finalWalkVelocity = 0.0f;
  }
  c.dialog.FinalHit();
}

void GoingForFinalHitState::PlayWalkForFinalHitAnimation() {
  GrondelController& c = controller;
  finalWalkVelocity = goingForFinalHitVelocity;
  c.anim.Walk();
  if (Rigidbody* body = c.GetRigidbody()) {
    // Kinematic for the rest of the scene: no gravity, no pushes. He walks along the ground, so whatever
    // vertical speed the last landing left would carry him through it for good.
    body->SetBodyType(Rigidbody::BodyType::Kinematic);
    body->SetVelocity({goingForFinalHitVelocity, 0.0f});
  }
}

void GoingForFinalHitState::FrameStep() {
  GrondelController& c = controller;
  c.CommonUpdate();
  if (skipGoingForFinalHitUpdate) return;
  const Entity* enemy = c.GetFinalHitEnemy();
  if (!enemy) {
    // Nothing to strike: he stops where he is rather than walking on off the screen (a kinematic body
    // keeps its velocity), and gives up like after any other defeat.
    c.GetMovement().SetHorizontalVelocity(0.0f);
    finalWalkVelocity = 0.0f;
    skipGoingForFinalHitUpdate = true;
    c.dialog.Hide();
    c.GameOver();
    c.anim.AfterGameOver();
    return;
  }
  if (c.GetMovement().IsMovingVertically()) {
    wasMovingVertically = true;
    return;
  }
  const float d = c.GetMovement().GetHorizontalSignedDistanceTo(*enemy);
  if (wasMovingVertically) {
    // He has just come to rest after a fall or a rise.
    if (c.GetMovement().IsGrounded() && d > goingForFinalHitDistance) PlayWalkForFinalHitAnimation();
  } else if (c.GetMovement().IsGrounded() && d > goingForFinalHitDistance && !c.GetMovement().IsMovingHorizontally()) {
    PlayWalkForFinalHitAnimation();
  } else if (!c.GetMovement().IsGrounded() || d <= goingForFinalHitDistance) {
    StopApproach();
  }
  wasMovingVertically = false;
}

void GoingForFinalHitState::StopApproach() {
  controller.GetMovement().SetHorizontalVelocity(0.0f);
  controller.anim.AfterGameOver();
  skipGoingForFinalHitUpdate = true;
}

void GoingForFinalHitState::PhysicsStep() {
  GrondelController& c = controller;
  c.CheckGround();
  c.UpdateJumpAnimation();
  if (c.GetMovement().IsGrounded() && !skipGoingForFinalHitUpdate) c.GetMovement().SetHorizontalVelocity(finalWalkVelocity);
}

void GoingForFinalHitState::OnBodyTrigger(Collider& collider) { controller.DestoyProjectileOnBodyTrigger(collider); }

void GoingForFinalHitState::OnRollAnimationFinished() { controller.GetAttacks().CommonRollAnimationFinished(); }

void GoingForFinalHitState::OnRestartGame() {
  GrondelController& c = controller;
  skipGoingForFinalHitUpdate = true;
  c.GetMovement().SetHorizontalVelocity(0.0f);
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
