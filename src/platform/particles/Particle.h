#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace grondel {

/// One live particle of a ParticleSystem, as GetParticles and SetParticles exchange it. Positions and
/// velocities are in the system's simulation space (the entity's local space, or the world).
struct Particle {
  Vec3 position;
  /// World units per second. Velocity over lifetime moves the particle on top of this without changing it.
  Vec3 velocity;
  /// Seconds the particle lives in all.
  float startLifetime = 1.0f;
  /// Seconds it has left; the particle dies when this reaches 0.
  float remainingLifetime = 1.0f;
  /// World units, before size over lifetime.
  float startSize = 1.0f;
  /// Before colour over lifetime.
  Color startColor;
  /// Degrees about z.
  float rotation = 0.0f;
  /// Picks the particle's values in the ranges of the over-lifetime settings.
  uint32_t randomSeed = 0;

  /// 0 at birth, 1 at death.
  float NormalizedAge() const {
    return startLifetime > 0.0f ? math::Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
  }
};

}  // namespace grondel
