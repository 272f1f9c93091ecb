#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/UiRect.h"

namespace grondel {

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Selectable>();
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}
GRONDEL_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = value;
  value = Clamp(v);
  if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnDrag(Vec2 screen) {
  if (!interactable || rect_.width <= 0.0f) return;
  const Vec2 p = frame_.FromScreen(screen);  // along the slider as it is turned
  const float t = std::clamp((p.x - rect_.x) / rect_.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (Entity* fill = fillRect.Get()) {
    if (auto* r = fill->GetComponent<UiRect>()) {
      r->anchorMin.x = 0.0f;
      r->anchorMax.x = t;
    }
  }
  if (Entity* handle = handleRect.Get()) {
    if (auto* r = handle->GetComponent<UiRect>()) {
      r->anchorMin.x = t;
      r->anchorMax.x = t;
    }
  }
}

}  // namespace grondel
