#include "progress/SkillCurve.h"

#include "platform/data/FieldCodec.h"

namespace grondel {

void SkillCurve::Describe(TypeBuilder<SkillCurve>& t) {
  t.Field("type", &SkillCurve::type)
      .Field("min", &SkillCurve::min)
      .Field("max", &SkillCurve::max)
      .Field("values", &SkillCurve::values);
}

float SkillCurve::CalcProgress(int level, int maxLevel) {
  return static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1);
}

float SkillCurve::Evaluate(int level, int maxLevel) const {
  // Not bought (or a level that cannot exist) gives nothing.
  if (level <= 0) return 0.0f;
  // A skill of one level has no span to spread the curve over: it stays at its start.
  const float t = maxLevel > 1 ? CalcProgress(level, maxLevel) : 0.0f;
  switch (type) {
    case CurveType::Linear:
      return min + (max - min) * t;
    case CurveType::Exponential:
      return min + t * ((max - min) * t);
    case CurveType::Values: {
      if (values.empty()) return 0.0f;
      size_t i = static_cast<size_t>(level - 1);
      if (i >= values.size()) i = values.size() - 1;
      return values[i];
    }
    case CurveType::Min:
      return min;
  }
  return 0.0f;
}

}  // namespace grondel
