#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace grondel {

/// Turns a skill level into a number the hero uses in a run: a force, a radius, a duration, a count.
/// Level 0 (not bought) always gives 0; level 1 is the curve's start, the skill's last level its end.
struct SkillCurve {
  GRONDEL_RECORD(SkillCurve)

  enum class CurveType { Linear = 0, Exponential = 1, Values = 2, Min = 3 };
  friend constexpr auto EnumNames(CurveType*) {
    using E = EnumName<CurveType>;
    return std::array{E{"Linear", CurveType::Linear}, E{"Exponential", CurveType::Exponential},
                      E{"Values", CurveType::Values}, E{"Min", CurveType::Min}};
  }

  CurveType type = CurveType::Linear;
  /// Value at level 1 (Linear, Exponential) or at every level (Min).
  float min = 0.5f;
  /// Value at the last level (Linear, Exponential); levels beyond it carry on past it.
  float max = 1.0f;
  /// Values: entry i is the value of level i + 1; levels past the list keep its last entry.
  std::vector<float> values;

  /// The value at `level` for a skill of `maxLevel` levels, in single precision.
  float Evaluate(int level, int maxLevel) const;
  /// Where `level` lies between level 1 (0) and `maxLevel` (1); not clamped.
  static float CalcProgress(int level, int maxLevel);
};

/// What a skill's curve may give at any level from 1 to the skill's last, checked when the catalogue
/// loads. Like every designer range it only stops absurd values: a world speed of 0 that never moves, a
/// jump force that throws the hero out of the physics world.
struct CurveRange {
  const char* field;
  float min;
  float max;
};

}  // namespace grondel
