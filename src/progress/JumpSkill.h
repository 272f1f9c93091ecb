#pragma once

#include "progress/Skill.h"
#include "progress/SkillCurve.h"

namespace grondel {

/// The jump and, from the second level, the double jump.
struct JumpSkill : Skill {
  GRONDEL_RECORD(JumpSkill)

  /// Every curve with what it may give (units as the curves'), checked when the catalogue loads.
  static constexpr CurveRange CURVE_RANGES[] = {
      {"jumpForce", 0.0f, 50000.0f},
      {"doubleJumpForce", 0.0f, 50000.0f}};

  /// Upward force of the jump, applied for one physics step.
  SkillCurve jumpForce;
  /// Upward force of the double jump.
  SkillCurve doubleJumpForce;

  float GetJumpForce(int level) const { return jumpForce.Evaluate(level, GetMaxLevel()); }
  float GetDoubleJumpForce(int level) const { return doubleJumpForce.Evaluate(level, GetMaxLevel()); }
};

}  // namespace grondel
