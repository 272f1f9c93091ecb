#pragma once

#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// How fast the world runs under the hero, and how much quicker his ground attacks get with it.
struct SpeedSkill : Skill {
  GRONDEL_RECORD(SpeedSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"speed", 0.1f, 10.0f},
      {"groundAttackDurationMultiplier", 0.1f, 10.0f}};

  /// Multiplier of the world speed.
  SkillCurve speed;
  /// Scales the duration of every ground attack.
  SkillCurve groundAttackDurationMultiplier;

  float GetSpeed(int level) const { return speed.Evaluate(level, GetMaxLevel()); }
  float GetGroundAttackDurationMultiplier(int level) const { return groundAttackDurationMultiplier.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
