#pragma once

#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// How much more the floating bonuses give.
struct BonusSkill : Skill {
  GRONDEL_RECORD(BonusSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"coinsMultiplier", 0.0f, 1000.0f},
      {"furyMultiplier", 0.0f, 1000.0f}};

  /// Multiplier of a coin bonus's value.
  SkillCurve coinsMultiplier;
  /// Multiplier of a fury bonus's charge.
  SkillCurve furyMultiplier;

  float GetCoinsMultiplier(int level) const { return coinsMultiplier.Evaluate(level, GetMaxLevel()); }
  float GetFuryMultiplier(int level) const { return furyMultiplier.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
