#pragma once

#include <vector>

#include "platform/particles/Particle.h"

namespace grondel {

class GrondelController;

/// The fury's particle effects on the hero: the aura of embers (`furyParticles`), which the burst blows
/// out into a ring, and the charge sparks (`furyChargeParticles`), whose rate the meter's fill sets. Each
/// operation does nothing without its particle system, except UpdateFuryChargeParticlesVelocity, which
/// expects the charge particles whenever the world speed changes.
class GrondelFuryFx {
 public:
  explicit GrondelFuryFx(GrondelController& owner) : hero(owner) {}

  /// Sizes the buffer of the charge particles once, to their system's maximum count.
  void Setup();

  // The aura.
  void StartFuryFx();
  void SetFuryFxSizeCurve(float startSize, float endSize);
  void DisableFuryFxSizeCurve();
  void UpdateFuryFxParticlesEmissionRate(float rate);
  void UpdateFuryFxProperties(float radius, float size);
  void StopFuryFx();
  /// The particles already out drift back with the scrolling world.
  void UpdateFuryFxParticlesForce();

  // The charge sparks.
  void StartFuryChargeParticles();
  void StopFuryChargeParticles();
  void UpdateFuryChargeParticlesVelocity();
  void ResetFuryChargeParticlesHorizontalVelocity();
  void SetFuryChargeParticlesIntensity(float intensity);
  void SetFuryChargeParticlesRadius(float radius);

 private:
  GrondelController& hero;
  /// Sized once at set-up to the charge particles' maximum count.
  std::vector<Particle> furyChargeParticlesBuffer;
};

}  // namespace grondel
