#pragma once

#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// An attack in the air: the jump attack or the double-jump attack.
struct JumpAttackSkill : Skill {
  GRONDEL_RECORD(JumpAttackSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"hitCheckRadius", 0.0f, 1000.0f},
      {"attackForce", 0.0f, 50000.0f},
      {"afterLandingDuration", 0.0f, 60.0f}};

  /// Radius of the weapon circle, in world units.
  SkillCurve hitCheckRadius;
  /// Downward force of the dive.
  SkillCurve attackForce;
  /// Seconds the attack goes on after landing.
  SkillCurve afterLandingDuration;

  float GetHitCheckRadius(int level) const { return hitCheckRadius.Evaluate(level, GetMaxLevel()); }
  float GetAttackForce(int level) const { return attackForce.Evaluate(level, GetMaxLevel()); }
  float GetAfterLandingDuration(int level) const { return afterLandingDuration.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
