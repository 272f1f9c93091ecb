#pragma once

#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// One of the four attacks on the ground.
struct GroundAttackSkill : Skill {
  GRONDEL_RECORD(GroundAttackSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"hitCheckRadius", 0.0f, 1000.0f},
      {"attackDuration", 0.01f, 60.0f}};

  /// Radius of the weapon circle, in world units.
  SkillCurve hitCheckRadius;
  /// Seconds the weapon circle stays on.
  SkillCurve attackDuration;

  float GetHitCheckRadius(int level) const { return hitCheckRadius.Evaluate(level, GetMaxLevel()); }
  float GetAttackDuration(int level) const { return attackDuration.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
