#pragma once

#include "platform/core/Math.h"
#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// Spare lives, and how long the hero stays untouchable after losing one.
struct LivesSkill : Skill {
  GRONDEL_RECORD(LivesSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"livesCount", 0.0f, 100.0f},
      {"immortalityDuration", 0.0f, 60.0f}};

  /// Spare lives at the start of a run.
  SkillCurve livesCount;
  /// Seconds of immortality after a lost life.
  SkillCurve immortalityDuration;

  int GetLivesCount(int level) const { return math::RoundToInt(livesCount.Evaluate(level, GetMaxLevel())); }
  float GetImmortalityDuration(int level) const { return immortalityDuration.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
