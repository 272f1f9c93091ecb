#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace grondel {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("inputEnabled", &Canvas::inputEnabled)
      .Field("navigable", &Canvas::navigable)
      .Field("worldSpace", &Canvas::worldSpace);
}
GRONDEL_REGISTER_COMPONENT(Canvas);

void Canvas::OnCreate() { GetEntity().GetEngine().System<UiSystem>().AddCanvas(*this); }

void Canvas::OnDestroy() {
  if (UiSystem* ui = GetEntity().GetEngine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor() const {
  if (worldSpace) {
    const Camera* camera = Camera::Main();
    return camera ? camera->PixelsPerUnit() * GetEntity().LossyScale().x : 1.0f;
  }
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float byWidth = std::log2(w / referenceResolution.x), byHeight = std::log2(h / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

Rect Canvas::ScreenRect() const {
  if (worldSpace) {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    const Vec3 centre = camera->WorldToScreenPoint(GetEntity().Position());
    const float k = ScaleFactor();
    const float w = referenceResolution.x * k, h = referenceResolution.y * k;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  }
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace grondel
