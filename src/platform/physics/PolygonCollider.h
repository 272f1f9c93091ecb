#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace grondel {

/// A convex polygon of 3 to 8 points in the entity's own space (plus the offset). Points that do not make
/// a convex outline are replaced by their convex hull; fewer than 3 distinct points, more than 8, or no
/// area leave the collider out of the world with one logged error.
class PolygonCollider : public Collider {
  GRONDEL_COMPONENT(PolygonCollider)
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void SetPoints(std::span<const Vec2> value);

 protected:
  bool LocalShape(Shape& out) const override;
  bool IsShapeDirty() const override;
  void MarkShapeApplied() override;

 private:
  std::array<Vec2, 8> appliedPoints_{};
  int appliedCount_ = -1;
};

}  // namespace grondel
