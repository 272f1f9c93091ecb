/*
 * Supplies the rectangle as a four-point polygon in entity space, which Collider then moves into
 * the world.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>();
  t.Field("size", &BoxCollider::size);
}
GRONDEL_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vec2 value) {
  size = value;
  ApplyShapeChange();
}

bool BoxCollider::LocalShape(Shape& out) const {
  // Written as negated comparisons so that NaN fails too, along with zero and negative sides.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
  const Vec2 h = size * 0.5f;
  out.circle = false;
  out.count = 4;
  // Corners run counter-clockwise from the lower left.
  out.points[0] = offset + Vec2(-h.x, -h.y);
  out.points[1] = offset + Vec2(h.x, -h.y);
  out.points[2] = offset + Vec2(h.x, h.y);
  out.points[3] = offset + Vec2(-h.x, h.y);
  return true;
}

}  // namespace grondel
