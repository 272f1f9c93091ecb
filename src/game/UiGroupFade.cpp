#include "game/UiGroupFade.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"

namespace grondel {

void UiGroupFade::Describe(TypeBuilder<UiGroupFade>&) {}
GRONDEL_REGISTER_COMPONENT(UiGroupFade);

void UiGroupFade::OnCreate() {
  std::vector<Graphic*> graphics;
  GetEntity().GetComponentsInChildren(graphics, true);
  graphics_.reserve(graphics.size());
  baseAlphas_.reserve(graphics.size());
  for (Graphic* g : graphics) {
    graphics_.emplace_back(g);
    baseAlphas_.push_back(g->color.a);
  }
}

void UiGroupFade::FadeOut(float duration) {
  if (duration <= 0.0f) {
    speed_ = 0.0f;
    SetAlpha(0.0f);
    return;
  }
  speed_ = 1.0f / duration;
}

void UiGroupFade::FrameStep() {
  if (speed_ <= 0.0f) return;
  const float alpha = std::max(0.0f, alpha_ - speed_ * Time::DeltaTime());
  if (alpha <= 0.0f) speed_ = 0.0f;
  SetAlpha(alpha);
}

void UiGroupFade::SetAlpha(float alpha) {
  alpha_ = alpha;
  for (size_t i = 0; i < graphics_.size(); ++i) {
    if (Graphic* g = graphics_[i].Get()) {
      g->color.a = baseAlphas_[i] * alpha;
      // A control that shows nothing takes no touch either.
      if (alpha <= 0.0f) g->raycastTarget = false;
    }
  }
}

}  // namespace grondel
