#pragma once

#include "platform/core/Math.h"
#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// The roll on landing after a double jump.
struct RollAttackSkill : Skill {
  GRONDEL_RECORD(RollAttackSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"hitCheckRadius", 0.0f, 1000.0f},
      {"rollsCount", 0.0f, 100.0f}};

  /// Radius of the weapon circle, in world units.
  SkillCurve hitCheckRadius;
  /// Rolls in a row.
  SkillCurve rollsCount;

  float GetHitCheckRadius(int level) const { return hitCheckRadius.Evaluate(level, GetMaxLevel()); }
  int GetRollsCount(int level) const { return math::RoundToInt(rollsCount.Evaluate(level, GetMaxLevel())); }
};

}  // namespace grondel
