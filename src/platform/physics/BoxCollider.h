#pragma once

#include "platform/physics/Collider.h"

namespace grondel {

/// A rectangle centred on the entity's position plus the offset, turned with the entity.
class BoxCollider : public Collider {
  GRONDEL_COMPONENT(BoxCollider)
 public:
  /// Width and height in world units before the entity's scale.
  Vec2 size{1.0f, 1.0f};

  void SetSize(Vec2 value);

 protected:
  bool LocalShape(Shape& out) const override;
  bool IsShapeDirty() const override { return size != appliedSize_; }
  void MarkShapeApplied() override { appliedSize_ = size; }

 private:
  Vec2 appliedSize_{-1.0f, -1.0f};
};

}  // namespace grondel
