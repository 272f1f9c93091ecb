#include "hero/states/WaitBeforeGoingForFinalHitState.h"

#include <cmath>

#include "hero/GrondelLinks.h"
#include "hero/states/GoingForFinalHitState.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void WaitBeforeGoingForFinalHitState::Enter() { controller.CommonGameOver(false); }

void WaitBeforeGoingForFinalHitState::FrameStep() {
  if (skipCheck || controller.IsMoving()) return;
  controller.ChangeState(*controller.goingForFinalHitState);
}

void WaitBeforeGoingForFinalHitState::PhysicsStep() {
  GrondelController& c = controller;
  c.CheckGround();
  c.UpdateJumpAnimation();
  // His body has no friction, so that the scrolling ground never drags him along in a run; the world
  // has stopped now, and on the ground the throw-back slides out here instead of carrying him off for
  // good (he would never come to rest, nor strike).
  Rigidbody* body = c.GetRigidbody();
  if (!c.IsGrounded() || !body) return;
  const float vx = body->Velocity().x;
  const float slowing = GROUND_SLOWING * Time::FixedDeltaTime();
  c.SetHorizontalVelocity(std::fabs(vx) <= slowing ? 0.0f : vx - std::copysign(slowing, vx));
}

void WaitBeforeGoingForFinalHitState::OnBodyTrigger(Collider& collider) {
  controller.DestoyProjectileOnBodyTrigger(collider);
}

void WaitBeforeGoingForFinalHitState::OnRollAnimationFinished() { controller.CommonRollAnimationFinished(); }

void WaitBeforeGoingForFinalHitState::OnRestartGame() {
  GrondelController& c = controller;
  skipCheck = true;
  c.CancelAfterGameOverAnimation();
  c.anim.End();
  GrondelLinks::PlayVoiceSfx(c.swordUpSfx, true);
}

}  // namespace grondel
