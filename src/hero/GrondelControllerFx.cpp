// The designer fields of GrondelController and his look: the tint and the fury's particle effects.

#include "hero/GrondelController.h"

#include <span>

#include "hero/GrondelLinks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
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
      .Field("furyGrondelColorShare", &GrondelController::furyGrondelColorShare)
      .Field("furyGlobalColor", &GrondelController::furyGlobalColor)
      .Field("furySkyColor", &GrondelController::furySkyColor)
      .Field("furyEnemiesColor", &GrondelController::furyEnemiesColor)
      .Field("furyEnemiesColor2", &GrondelController::furyEnemiesColor2)
      .Field("furyEyes", &GrondelController::furyEyes)
      .Field("groundAttacksSfx", &GrondelController::groundAttacksSfx)
      .Field("jumpSfx", &GrondelController::jumpSfx)
      .Field("noJumpSfx", &GrondelController::noJumpSfx)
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
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(GrondelController);

// The sprite holds its own copy of the colour, so this must run again after `grondelColor` moves.
// A tint of (1, 0, 0, 1) on a sprite with alpha 0.5 gives (1, 0, 0, 0.5).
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
    // The clamp comes before the cast because a negative count would turn into a huge size.
    // Raising `maxParticles` later does not enlarge the buffer.
    furyChargeParticlesBuffer.resize(static_cast<size_t>(std::max(0, charge->main.maxParticles)));
  }
}

void GrondelController::SetFuryChargeParticlesRadius(float radius) {
  // Roll narrows the radius to `furyChargeParticlesRollRadius` (4 by default), and
  // CommonRollAnimationFinished widens it again to `furyChargeParticlesRadius` (8).
  if (ParticleSystem* charge = furyChargeParticles.Get()) charge->shape.radius = radius;
}

}  // namespace grondel

namespace grondel {

void GrondelController::SetLivesDisplay(int lives) {
  for (size_t i = 0; i < livesIcons.size(); ++i) {
    // With 2 lives and three icons, icons 0 and 1 show and icon 2 hides. The index is cast to int
    // to keep the comparison signed: as an unsigned number, -1 lives would show every icon instead
    // of none.
    if (Entity* icon = livesIcons[i].Get()) icon->SetActive(static_cast<int>(i) < lives);
  }
}

// ---- the fury's particle effects ----

void GrondelController::StartFuryFx() {
  ParticleSystem* fx = furyParticles.Get();
  if (!fx) return;
  fx->emission.enabled = true;
  // Starts from the rate in the statistics, dropping whatever UpdateFuryFxParticlesEmissionRate
  // had set before.
  fx->emission.rateOverTimeMultiplier = stats.furyParticlesMultiplier;
  // A system that is already emitting is not played again, so a second start only refreshes its
  // settings.
  if (!fx->IsEmitting()) fx->Play();
}

void GrondelController::SetFuryFxSizeCurve(float startSize, float endSize) {
  ParticleSystem* fx = furyParticles.Get();
  if (!fx) return;
  fx->sizeOverLifetime.enabled = true;
  fx->sizeOverLifetime.startSize = startSize;
  fx->sizeOverLifetime.endSize = endSize;
  // Back to 1, so that the curve runs between exactly the two sizes given.
  fx->sizeOverLifetime.multiplier = 1.0f;
}

void GrondelController::DisableFuryFxSizeCurve() {
  // Only the switch changes; the stored sizes remain until SetFuryFxSizeCurve overwrites them.
  if (ParticleSystem* fx = furyParticles.Get()) fx->sizeOverLifetime.enabled = false;
}

void GrondelController::UpdateFuryFxParticlesEmissionRate(float rate) {
  // Leaves the emission switch alone: after StopFuryFx a new rate has no effect until StartFuryFx.
  if (ParticleSystem* fx = furyParticles.Get()) fx->emission.rateOverTimeMultiplier = rate;
}

// Both arguments are floats, so swapping them compiles without complaint: the first is the
// emitter's radius, the second the particles' start size.
void GrondelController::UpdateFuryFxProperties(float radius, float size) {
  ParticleSystem* fx = furyParticles.Get();
  if (!fx) return;
  fx->main.startSizeMultiplier = size;
  fx->shape.radius = radius;
}

void GrondelController::StopFuryFx() {
  ParticleSystem* fx = furyParticles.Get();
  if (!fx) return;
  // Ends the supply of new particles; those already out are not removed here.
  fx->emission.enabled = false;
  fx->externalForces.multiplier = 0.0f;
}

void GrondelController::UpdateFuryFxParticlesForce() {
  ParticleSystem* fx = furyParticles.Get();
  if (!fx) return;
  // The particles already out drift back with the scrolling world.
  auto& force = fx->forceOverLifetime;
  force.enabled = true;
  // World space keeps the push pointing left whichever way the emitter is turned.
  force.space = ParticleSystem::SimulationSpace::World;
  force.x = ParticleRange(1.0f);
  // The range is a constant 1 and the multiplier carries the strength: at world speed 30 the force
  // along x is 1 * -30 = -30.
  force.xMultiplier = -GrondelLinks::WorldSpeed();
}

void GrondelController::StartFuryChargeParticles() {
  ParticleSystem* charge = furyChargeParticles.Get();
  if (!charge) return;
  // Emitting, at the empty meter's intensity of nothing.
  charge->emission.enabled = true;
  // SetFuryChargeParticlesIntensity must come after this start, since a rate set earlier is wiped
  // here.
  charge->emission.rateOverTimeMultiplier = 0.0f;
  auto& velocity = charge->velocityOverLifetime;
  velocity.enabled = true;
  // Full world speed at the start; UpdateFuryChargeParticlesVelocity later replaces it with the
  // scaled one. At world speed 30 and the default factor 0.5 that is 30, then 15.
  velocity.y = ParticleRange(GrondelLinks::WorldSpeed());
  velocity.x = ParticleRange(0.0f, 10.0f);
  if (!charge->IsEmitting()) charge->Play();
}

void GrondelController::StopFuryChargeParticles() {
  ParticleSystem* charge = furyChargeParticles.Get();
  if (!charge) return;
  charge->emission.enabled = false;
  // With this module off, it no longer adds to the velocities that
  // ResetFuryChargeParticlesHorizontalVelocity writes; CommonGameOver calls the two in that order.
  charge->velocityOverLifetime.enabled = false;
}

void GrondelController::UpdateFuryChargeParticlesVelocity() {
  if (ParticleSystem* charge = furyChargeParticles.Get()) {
    // Only y is replaced; the sideways range set by StartFuryChargeParticles stays.
    charge->velocityOverLifetime.y = ParticleRange(GrondelLinks::WorldSpeed() * furyChargeParticlesSpeedMod);
  }
}

void GrondelController::ResetFuryChargeParticlesHorizontalVelocity() {
  ParticleSystem* charge = furyChargeParticles.Get();
  if (!charge) return;
  // The buffer was sized to the system's maximum at set-up: nothing is allocated here.
  const int count = charge->GetParticles(furyChargeParticlesBuffer);
  // Covers just the particles fetched now; entries past `count` may be left over from an earlier
  // call.
  const std::span<Particle> live(furyChargeParticlesBuffer.data(), static_cast<size_t>(count));
  // Replaces the whole velocity: x and z become 0, and the old upward speed gives way to a new
  // random one.
  for (Particle& p : live) p.velocity = Vec3(0.0f, Random::Value() * 10.0f, 0.0f);
  // The loop changed copies in the buffer; without this write the system would keep its old
  // velocities.
  charge->SetParticles(live);
}

void GrondelController::SetFuryChargeParticlesIntensity(float intensity) {
  // The intensity is the emission rate itself, so 0 lets no new particles out while the system
  // stays switched on.
  if (ParticleSystem* charge = furyChargeParticles.Get()) charge->emission.rateOverTimeMultiplier = intensity;
}

}  // namespace grondel
