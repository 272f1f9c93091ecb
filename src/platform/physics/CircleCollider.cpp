/*
 * Supplies the circle in entity space, leaving scale and position to Collider::WorldShape.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void CircleCollider::Describe(TypeBuilder<CircleCollider>& t) {
  t.Base<Collider>();
  t.Field("radius", &CircleCollider::radius);
}
GRONDEL_REGISTER_COMPONENT(CircleCollider);

void CircleCollider::SetRadius(float value) {
  radius = value;
  ApplyShapeChange();
}

bool CircleCollider::LocalShape(Shape& out) const {
  // Zero passes, so a circle may shrink to a point, while a box with a zero side is refused.
  if (!(radius >= 0.0f)) return false;  // also rejects NaN
  out.circle = true;
  out.center = offset;
  out.radius = radius;
  return true;
}

}  // namespace grondel
