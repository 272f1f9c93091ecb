#include "hero/GrondelFuryFx.h"

#include <algorithm>
#include <span>

#include "hero/GrondelController.h"
#include "hero/GrondelLinks.h"
#include "platform/core/Random.h"
#include "platform/particles/ParticleSystem.h"

namespace grondel {

void GrondelFuryFx::Setup() {
  if (ParticleSystem* charge = hero.furyChargeParticles.Get()) {
    furyChargeParticlesBuffer.resize(static_cast<size_t>(std::max(0, charge->main.maxParticles)));
  }
}

// ---- the aura ----

void GrondelFuryFx::StartFuryFx() {
  ParticleSystem* fx = hero.furyParticles.Get();
  if (!fx) return;
  fx->emission.enabled = true;
  fx->emission.rateOverTimeMultiplier = hero.GetStats().furyParticlesMultiplier;
  if (!fx->IsEmitting()) fx->Play();
}

void GrondelFuryFx::SetFuryFxSizeCurve(float startSize, float endSize) {
  ParticleSystem* fx = hero.furyParticles.Get();
  if (!fx) return;
  fx->sizeOverLifetime.enabled = true;
  fx->sizeOverLifetime.startSize = startSize;
  fx->sizeOverLifetime.endSize = endSize;
  fx->sizeOverLifetime.multiplier = 1.0f;
}

void GrondelFuryFx::DisableFuryFxSizeCurve() {
  if (ParticleSystem* fx = hero.furyParticles.Get()) fx->sizeOverLifetime.enabled = false;
}

void GrondelFuryFx::UpdateFuryFxParticlesEmissionRate(float rate) {
  if (ParticleSystem* fx = hero.furyParticles.Get()) fx->emission.rateOverTimeMultiplier = rate;
}

void GrondelFuryFx::UpdateFuryFxProperties(float radius, float size) {
  ParticleSystem* fx = hero.furyParticles.Get();
  if (!fx) return;
  fx->main.startSizeMultiplier = size;
  fx->shape.radius = radius;
}

void GrondelFuryFx::StopFuryFx() {
  ParticleSystem* fx = hero.furyParticles.Get();
  if (!fx) return;
  fx->emission.enabled = false;
  fx->externalForces.multiplier = 0.0f;
}

void GrondelFuryFx::UpdateFuryFxParticlesForce() {
  ParticleSystem* fx = hero.furyParticles.Get();
  if (!fx) return;
  auto& force = fx->forceOverLifetime;
  force.enabled = true;
  force.space = ParticleSystem::SimulationSpace::World;
  force.x = ParticleRange(1.0f);
  force.xMultiplier = -GrondelLinks::WorldSpeed();
}

// ---- the charge sparks ----

void GrondelFuryFx::StartFuryChargeParticles() {
  ParticleSystem* charge = hero.furyChargeParticles.Get();
  if (!charge) return;
  // Emitting, at the empty meter's intensity of nothing.
  charge->emission.enabled = true;
  charge->emission.rateOverTimeMultiplier = 0.0f;
  auto& velocity = charge->velocityOverLifetime;
  velocity.enabled = true;
  velocity.y = ParticleRange(GrondelLinks::WorldSpeed());
  velocity.x = ParticleRange(0.0f, 10.0f);
  if (!charge->IsEmitting()) charge->Play();
}

void GrondelFuryFx::StopFuryChargeParticles() {
  ParticleSystem* charge = hero.furyChargeParticles.Get();
  if (!charge) return;
  charge->emission.enabled = false;
  charge->velocityOverLifetime.enabled = false;
}

void GrondelFuryFx::UpdateFuryChargeParticlesVelocity() {
  if (ParticleSystem* charge = hero.furyChargeParticles.Get()) {
    charge->velocityOverLifetime.y = ParticleRange(GrondelLinks::WorldSpeed() * hero.furyChargeParticlesSpeedMod);
  }
}

void GrondelFuryFx::ResetFuryChargeParticlesHorizontalVelocity() {
  ParticleSystem* charge = hero.furyChargeParticles.Get();
  if (!charge) return;
  // The buffer was sized to the system's maximum at set-up: nothing is allocated here.
  const int count = charge->GetParticles(furyChargeParticlesBuffer);
  const std::span<Particle> live(furyChargeParticlesBuffer.data(), static_cast<size_t>(count));
  for (Particle& p : live) p.velocity = Vec3(0.0f, Random::Value() * 10.0f, 0.0f);
  charge->SetParticles(live);
}

void GrondelFuryFx::SetFuryChargeParticlesIntensity(float intensity) {
  if (ParticleSystem* charge = hero.furyChargeParticles.Get()) charge->emission.rateOverTimeMultiplier = intensity;
}

void GrondelFuryFx::SetFuryChargeParticlesRadius(float radius) {
  if (ParticleSystem* charge = hero.furyChargeParticles.Get()) charge->shape.radius = radius;
}

}  // namespace grondel
