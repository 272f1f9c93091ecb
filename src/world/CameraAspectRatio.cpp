/*
 * Widens or narrows an orthographic camera so that a view designed for one aspect ratio fits the
 * current screen. AdjustCamera scales the camera's present size, so a second run would scale it
 * again.
 */
#include "world/CameraAspectRatio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

/// Equal up to the rounding of float arithmetic on numbers of this size.
bool Approximately(float a, float b) {
  // For aspect ratios near 1.78 the absolute floor of 1e-5 decides, as the relative term is only
  // about 1.8e-6.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

}  // namespace

void CameraAspectRatio::Describe(TypeBuilder<CameraAspectRatio>& t) { t.Field("useOffset", &CameraAspectRatio::useOffset); }
GRONDEL_REGISTER_COMPONENT(CameraAspectRatio);

float CameraAspectRatio::GetCurrentAspectRatio() {
  return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : DESIGN_ASPECT;
}

float CameraAspectRatio::FittedSize(float size, float aspect) {
  if (Approximately(aspect, DESIGN_ASPECT) || !(aspect > 0.0f)) return size;
  // On a 4:3 screen a size of 90 becomes 90 × 1.7778 / 1.3333 = 120.
  return static_cast<float>(math::RoundToInt(size * (DESIGN_ASPECT / aspect)));
}

void CameraAspectRatio::AdjustCamera() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  const float aspect = GetCurrentAspectRatio();
  if (Approximately(aspect, DESIGN_ASPECT)) return;
  const float old = camera->orthographicSize;
  const float fitted = FittedSize(old, aspect);
  camera->orthographicSize = fitted;
  if (useOffset) {
    Vec3 p = GetEntity().LocalPosition();
    // The bottom edge lies at y minus the size, so growing from 90 to 120 needs a rise of 30.
    p.y += fitted - old;
    GetEntity().SetLocalPosition(p);
  }
}

}  // namespace grondel
