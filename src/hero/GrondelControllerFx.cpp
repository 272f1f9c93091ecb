// The designer fields of GrondelController and his look: the tint and the fury's particle effects.

#include "hero/GrondelController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"

namespace grondel {

void GrondelController::Describe(TypeBuilder<GrondelController>& t) {
  t.Field("maximizeStats", &GrondelController::maximizeStats)
      .Field("godMode", &GrondelController::godMode)
      .Field("doubleJumpCooldown", &GrondelController::doubleJumpCooldown)
      .Field("groundCheck", &GrondelController::groundCheck)
      .Field("groundCheckRadius", &GrondelController::groundCheckRadius)
      .Field("groundCheckLayer", &GrondelController::groundCheckLayer)
      .Field("anim", &GrondelController::anim)
      .Field("hitCheckTrigger", &GrondelController::hitCheckTrigger)
      .Field("bodyTrigger", &GrondelController::bodyTrigger)
      .Field("hitCheckEnemyLayer", &GrondelController::hitCheckEnemyLayer)
      .Field("hitCheckObstacleLayer", &GrondelController::hitCheckObstacleLayer)
      .Field("maxVelocityForJumpAttack", &GrondelController::maxVelocityForJumpAttack)
      .Field("finalHitDestructionForce", &GrondelController::finalHitDestructionForce)
      .Field("goingForFinalHitVelocity", &GrondelController::goingForFinalHitVelocity)
      .Field("goingForFinalHitDistance", &GrondelController::goingForFinalHitDistance)
      .Field("successfulHitCooldown", &GrondelController::successfulHitCooldown)
      .Field("failedHitCooldown", &GrondelController::failedHitCooldown)
      .Field("bounceForce", &GrondelController::bounceForce)
      .Field("weaponFxSlot", &GrondelController::weaponFxSlot)
      .Field("weaponFx2Slot", &GrondelController::weaponFx2Slot)
      .Field("dialog", &GrondelController::dialog)
      .Field("livesIcons", &GrondelController::livesIcons)
      .Field("furyProgress", &GrondelController::furyProgress)
      .Field("furyParticles", &GrondelController::furyParticles)
      .Field("furyChargeParticles", &GrondelController::furyChargeParticles)
      .Field("furyChargeParticlesSpeedMod", &GrondelController::furyChargeParticlesSpeedMod)
      .Field("furyChargeParticlesRadius", &GrondelController::furyChargeParticlesRadius)
      .Field("furyChargeParticlesRollRadius", &GrondelController::furyChargeParticlesRollRadius)
      .Field("furyGrondelColor", &GrondelController::furyGrondelColor)
      .Field("furyGlobalColor", &GrondelController::furyGlobalColor)
      .Field("furySkyColor", &GrondelController::furySkyColor)
      .Field("furyEnemiesColor", &GrondelController::furyEnemiesColor)
      .Field("furyEnemiesColor2", &GrondelController::furyEnemiesColor2)
      .Field("furyEyes", &GrondelController::furyEyes)
      .Field("groundAttacksSfx", &GrondelController::groundAttacksSfx)
      .Field("jumpSfx", &GrondelController::jumpSfx)
      .Field("doubleJumpSfx", &GrondelController::doubleJumpSfx)
      .Field("jumpAttackSfx", &GrondelController::jumpAttackSfx)
      .Field("doubleJumpAttackSfx", &GrondelController::doubleJumpAttackSfx)
      .Field("doubleJumpAttackFinishSfx", &GrondelController::doubleJumpAttackFinishSfx)
      .Field("enemyCollisionSfx", &GrondelController::enemyCollisionSfx)
      .Field("weaponTriggerSfx", &GrondelController::weaponTriggerSfx)
      .Field("obstacleCollisionSfx", &GrondelController::obstacleCollisionSfx)
      .Field("bonusCoinSfx", &GrondelController::bonusCoinSfx)
      .Field("bonusFurySfx", &GrondelController::bonusFurySfx)
      .Field("lifeLostSfx", &GrondelController::lifeLostSfx)
      .Field("footstepsSfx", &GrondelController::footstepsSfx)
      .Field("rollSfx", &GrondelController::rollSfx)
      .Field("winLaughSfx", &GrondelController::winLaughSfx)
      .Field("swordUpSfx", &GrondelController::swordUpSfx)
      .Field("furyStartSfx", &GrondelController::furyStartSfx)
      .Field("furySlowdownSfx", &GrondelController::furySlowdownSfx)
      .Field("furyBurstSfx", &GrondelController::furyBurstSfx)
      .Field("immortalitySfx", &GrondelController::immortalitySfx)
      .Field("stoneHitSfx", &GrondelController::stoneHitSfx);
  t.Operation("OnHitAnimationScream", &GrondelController::OnHitAnimationScream);
  t.Operation("OnHitAnimationFinished", &GrondelController::OnHitAnimationFinished);
  t.Operation("OnRollAnimationFinished", &GrondelController::OnRollAnimationFinished);
  t.Operation("MoveToBasePositionX", &GrondelController::MoveToBasePositionX);
  t.Operation("OnIdle2AnimationFinished", &GrondelController::OnIdle2AnimationFinished);
  t.Operation("AfterGameOver", &GrondelController::AfterGameOver);
}
GRONDEL_REGISTER_COMPONENT(GrondelController);

void GrondelController::ApplyGrondelColor() {
  // The tint eases r, g and b; the alpha belongs to the immortality's blinking, which a fury's colours
  // easing in or out at the same time must not cover.
  if (auto* sr = GetComponent<SpriteRenderer>()) {
    const Color tint = grondelColor.currentColor;
    sr->color = Color{tint.r, tint.g, tint.b, sr->color.a};
  }
}

void GrondelController::AllocateFuryChargeParticlesBuffer() {
  if (ParticleSystem* charge = furyChargeParticles.Get()) {
    furyChargeParticlesBuffer.resize(static_cast<size_t>(std::max(0, charge->main.maxParticles)));
  }
}

void GrondelController::SetFuryChargeParticlesRadius(float radius) {
  if (ParticleSystem* charge = furyChargeParticles.Get()) charge->shape.radius = radius;
}

}  // namespace grondel

namespace grondel {

void GrondelController::SetLivesDisplay(int lives) {
  for (size_t i = 0; i < livesIcons.size(); ++i) {
    if (Entity* icon = livesIcons[i].Get()) icon->SetActive(static_cast<int>(i) < lives);
  }
}

// ---- the fury's particle effects ----

void GrondelController::StartFuryFx() {}
void GrondelController::SetFuryFxSizeCurve(float, float) {}
void GrondelController::DisableFuryFxSizeCurve() {}
void GrondelController::UpdateFuryFxParticlesEmissionRate(float) {}
void GrondelController::UpdateFuryFxProperties(float, float) {}
void GrondelController::StopFuryFx() {}
void GrondelController::UpdateFuryFxParticlesForce() {}
void GrondelController::StartFuryChargeParticles() {}
void GrondelController::StopFuryChargeParticles() {}
void GrondelController::UpdateFuryChargeParticlesVelocity() {}
void GrondelController::ResetFuryChargeParticlesHorizontalVelocity() {}
void GrondelController::SetFuryChargeParticlesIntensity(float) {}

}  // namespace grondel
