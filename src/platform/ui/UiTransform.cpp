#include "platform/ui/UiTransform.h"

#include <cmath>

namespace grondel {

UiTransform UiTransform::TurnedAbout(Vec2 pivot, float degrees) const {
  const float r = degrees * math::DEG2RAD;
  const float c = std::cos(r), sn = std::sin(r);
  // The turn about the pivot: p -> R (p - pivot) + pivot, then this frame.
  const Vec2 t{pivot.x - (c * pivot.x - sn * pivot.y), pivot.y - (sn * pivot.x + c * pivot.y)};
  UiTransform out;
  out.cos = cos * c - sin * sn;
  out.sin = sin * c + cos * sn;
  out.offset = ToScreen(t);
  return out;
}

}  // namespace grondel
