#pragma once

#include "platform/physics/Collider.h"

namespace grondel {

/// A circle around the entity's position plus the offset.
class CircleCollider : public Collider {
  GRONDEL_COMPONENT(CircleCollider)
 public:
  /// World units before the entity's scale (the larger of its x and y scale applies).
  float radius = 0.5f;

  void SetRadius(float value);

 protected:
  bool LocalShape(Shape& out) const override;
  bool IsShapeDirty() const override { return radius != appliedRadius_; }
  void MarkShapeApplied() override { appliedRadius_ = radius; }

 private:
  float appliedRadius_ = -1.0f;
};

}  // namespace grondel
