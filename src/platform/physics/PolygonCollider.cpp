/*
 * Keeps a polygon's points and reports whether they differ from those last applied. SetPoints
 * replaces the list and calls ApplyShapeChange straight away; points written directly are noticed
 * when IsShapeDirty compares them with the copy taken by MarkShapeApplied.
 */
#include "platform/physics/PolygonCollider.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace grondel {

void PolygonCollider::Describe(TypeBuilder<PolygonCollider>& t) {
  t.Base<Collider>();
  t.Field("points", &PolygonCollider::points);
}
GRONDEL_REGISTER_COMPONENT(PolygonCollider);

void PolygonCollider::SetPoints(std::span<const Vec2> value) {
  points.assign(value.begin(), value.end());
  ApplyShapeChange();
}

bool PolygonCollider::LocalShape(Shape& out) const {
  if (points.size() < 3 || points.size() > out.points.size()) return false;
  out.circle = false;
  out.count = static_cast<int>(points.size());
  for (int i = 0; i < out.count; ++i) out.points[i] = points[i] + offset;
  return true;
}

bool PolygonCollider::IsShapeDirty() const {
  // The applied count starts at -1, so a collider never applied is dirty even with no points.
  if (static_cast<int>(points.size()) != appliedCount_) return true;
  const size_t n = std::min(points.size(), appliedPoints_.size());
  return !std::equal(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), appliedPoints_.begin());
}

void PolygonCollider::MarkShapeApplied() {
  appliedCount_ = static_cast<int>(points.size());
  // The array limits the copy, while the count is stored in full.
  const size_t n = std::min(points.size(), appliedPoints_.size());
  std::copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), appliedPoints_.begin());
}

}  // namespace grondel
