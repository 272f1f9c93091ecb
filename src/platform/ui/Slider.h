#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace grondel {

/// A value between `minValue` and `maxValue`, set by pressing and dragging across the control (left to
/// right). Its `fillRect` child stretches from the left to the value, its `handleRect` child sits at it.
class Slider : public Selectable {
  GRONDEL_COMPONENT(Slider)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  Ref<Entity> fillRect;
  Ref<Entity> handleRect;
  Event<float> onValueChanged;

  /// Clamps (and rounds to a whole number, halves to even, when asked), then tells the handlers when
  /// the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;

  void OnPress(Vec2 screen) override { OnDrag(screen); }
  void OnDrag(Vec2 screen) override;
  /// Moves the fill and the handle to the value (the system calls it before laying out).
  void UpdateVisuals();

 private:
  float Clamp(float v) const;
};

}  // namespace grondel
