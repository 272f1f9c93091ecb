#pragma once

#include "platform/core/Math.h"
#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// The fury: how many kills fill it, how long and how fast it rages, and its closing burst.
struct FurySkill : Skill {
  GRONDEL_RECORD(FurySkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"fury", 0.0f, 1000.0f},
      {"duration", 0.1f, 120.0f},
      {"enemiesCount", 1.0f, 1000.0f},
      {"particlesMultiplier", 0.0f, 100.0f},
      {"chargeParticlesMultiplier", 0.0f, 100.0f},
      {"hitCheckRadius", 0.0f, 1000.0f},
      {"speedMultiplier", 0.1f, 10.0f},
      {"fxRadius", 0.0f, 1000.0f},
      {"burstSlowDownDuration", 0.0f, 60.0f},
      {"burstFxRadius", 0.0f, 1000.0f},
      {"burstFxDuration", 0.0f, 60.0f},
      {"burstFxParticlesMultiplier", 0.0f, 100.0f},
      {"burstFxParticlesSize", 0.0f, 100.0f}};

  /// The fury's strength as a level number.
  SkillCurve fury;
  /// Seconds the fury lasts.
  SkillCurve duration;
  /// Kills that fill the fury meter.
  SkillCurve enemiesCount;
  /// Intensity of the fury aura.
  SkillCurve particlesMultiplier;
  /// Intensity of the charge aura when the meter is full.
  SkillCurve chargeParticlesMultiplier;
  /// Radius of the weapon circle during the fury, in world units.
  SkillCurve hitCheckRadius;
  /// World speed multiplier during the fury.
  SkillCurve speedMultiplier;
  /// Radius of the fury's particle ring.
  SkillCurve fxRadius;
  /// Seconds of slow motion in the closing burst.
  SkillCurve burstSlowDownDuration;
  /// Radius the burst ring grows to.
  SkillCurve burstFxRadius;
  /// Seconds the burst ring takes to grow.
  SkillCurve burstFxDuration;
  /// Intensity of the burst particles.
  SkillCurve burstFxParticlesMultiplier;
  /// Size of the burst particles.
  SkillCurve burstFxParticlesSize;

  int GetFury(int level) const { return math::RoundToInt(fury.Evaluate(level, GetMaxLevel())); }
  float GetDuration(int level) const { return duration.Evaluate(level, GetMaxLevel()); }
  int GetEnemiesCount(int level) const { return math::RoundToInt(enemiesCount.Evaluate(level, GetMaxLevel())); }
  float GetParticlesMultiplier(int level) const { return particlesMultiplier.Evaluate(level, GetMaxLevel()); }
  float GetChargeParticlesMultiplier(int level) const { return chargeParticlesMultiplier.Evaluate(level, GetMaxLevel()); }
  float GetHitCheckRadius(int level) const { return hitCheckRadius.Evaluate(level, GetMaxLevel()); }
  float GetSpeedMultiplier(int level) const { return speedMultiplier.Evaluate(level, GetMaxLevel()); }
  float GetFxRadius(int level) const { return fxRadius.Evaluate(level, GetMaxLevel()); }
  float GetBurstSlowDownDuration(int level) const { return burstSlowDownDuration.Evaluate(level, GetMaxLevel()); }
  float GetBurstFxRadius(int level) const { return burstFxRadius.Evaluate(level, GetMaxLevel()); }
  float GetBurstFxDuration(int level) const { return burstFxDuration.Evaluate(level, GetMaxLevel()); }
  float GetBurstFxParticlesMultiplier(int level) const { return burstFxParticlesMultiplier.Evaluate(level, GetMaxLevel()); }
  float GetBurstFxParticlesSize(int level) const { return burstFxParticlesSize.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
