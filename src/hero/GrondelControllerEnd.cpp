// The end of a run on GrondelController: the end-of-run work done once, the delayed after-game-over
// animation, the final hit, and the projectiles that reach him after the end.

#include "hero/GrondelController.h"

#include <cmath>

#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {

void GrondelController::CommonGameOver(bool withAfterGameOverAnimation) {
  if (commonGameOverCalled) return;
  // Set first: nothing below may start the end of the run a second time.
  commonGameOverCalled = true;
  StopFuryChargeParticles();
  ResetFuryChargeParticlesHorizontalVelocity();
  StopFuryFx();
  // An attack that had hit nothing still shows the missed-hit bubble.
  StopAttackMode();
  GrondelLinks::OnGameOver(finalEnemyKilled);
  anim.SetIdle(true);
  // In the air the jump's pose lands in the idle pose instead ("Idle" is on).
  if (!IsJumping()) anim.GameOver();
  if (withAfterGameOverAnimation) Invoke("AfterGameOver", anim.afterGameOverAnimationDelay);
}

void GrondelController::AfterGameOver() {
  if (finalEnemyKilled) {
    anim.End();
  } else {
    anim.AfterGameOver();
  }
}

void GrondelController::CancelAfterGameOverAnimation() { CancelInvoke("AfterGameOver"); }

void GrondelController::PerformFinalHit() {
  if (grounded) {
    FinalGroundAttack(1.5f);
  } else {
    FinalDoubleJumpAttack(1.5f);
  }
  dialog.Hide();
  // The game-over save came before this blow (and before the projectiles that broke on him since):
  // their kills reach the file now.
  GrondelLinks::SaveProgress();
}

void GrondelController::FinalGroundAttack(float hitCheckRadiusMultiplier) {
  const int index = anim.GroundAttack();
  GrondelLinks::PlayRandomVoiceSfx(groundAttacksSfx, false);
  const auto i = static_cast<size_t>(index);
  const float radius = i < stats.groundAttacksHitCheckRadius.size() ? stats.groundAttacksHitCheckRadius[i] : 0.0f;
  CheckFinalHit(true, radius * hitCheckRadiusMultiplier);
}

void GrondelController::FinalDoubleJumpAttack(float hitCheckRadiusMultiplier) {
  doubleJumpAttack = true;
  anim.DoubleJumpAttack();
  AfterJumpAttacks(stats.doubleJumpAttackForce);
  GrondelLinks::PlayVoiceSfx(doubleJumpAttackSfx, false);
  // The double-jump attack's reach at its highest level, whatever level was bought.
  CheckFinalHit(false, stats.finalHitDoubleJumpAttackHitCheckRadius * hitCheckRadiusMultiplier);
}

bool GrondelController::CheckFinalHit(bool groundAttack, float radius) {
  const Vec2 centre = hitCheckTrigger ? hitCheckTrigger->Position().XY() : GetEntity().Position().XY();
  PhysicsWorld& physics = PhysicsWorld::Get();
  bool found = false;
  // Everything is found at this one moment; the hits break their targets at the frame's end, so the
  // colliders of the buffer stay valid while it is read.
  const int enemies = physics.OverlapCircle(centre, radius, hitCheckEnemyLayer, hitCheckResults);
  for (int i = 0; i < enemies; ++i) {
    Collider* c = hitCheckResults[static_cast<size_t>(i)];
    if (c->IsTrigger()) continue;
    found = true;
    // Broken where it stands with the final hit's force, and not paid: the run is over.
    EnemyHit(c->GetEntity(), groundAttack, true, true, false);
  }
  const int obstacles = physics.OverlapCircle(centre, radius, hitCheckObstacleLayer, hitCheckResults);
  for (int i = 0; i < obstacles; ++i) {
    found = true;
    ObstacleHit(hitCheckResults[static_cast<size_t>(i)]->GetEntity(), true, true);
  }
  return found;
}

void GrondelController::DestoyProjectileOnBodyTrigger(Collider& collider) {
  if (!collider.IsEnabled() || !collider.GetEntity().CompareTag("Enemy")) return;
  GrondelLinks::BreakProjectile(collider.GetEntity(), GetEntity().Position().XY());
}

void GrondelController::SlowDownOnTheGround() {
  Rigidbody* body = rb.Get();
  if (!grounded || !body || body->GetBodyType() != Rigidbody::BodyType::Dynamic) return;
  const float vx = body->Velocity().x;
  const float slowing = END_OF_RUN_GROUND_SLOWING * Time::FixedDeltaTime();
  SetHorizontalVelocity(std::fabs(vx) <= slowing ? 0.0f : vx - std::copysign(slowing, vx));
}

}  // namespace grondel
