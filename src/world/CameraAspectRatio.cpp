#include "world/CameraAspectRatio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "world/CameraController.h"

namespace grondel {
namespace {

/// Equal up to the rounding of float arithmetic on numbers of this size.
bool Approximately(float a, float b) {
  // For aspect ratios near 1.78 the absolute floor of 1e-5 decides, as the relative term is only
  // about 1.8e-6.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

}  // namespace

void CameraAspectRatio::Describe(TypeBuilder<CameraAspectRatio>& t) {
  t.Field("useOffset", &CameraAspectRatio::useOffset);
  t.RunState(&CameraAspectRatio::run_);
}
GRONDEL_REGISTER_COMPONENT(CameraAspectRatio);

float CameraAspectRatio::GetCurrentAspectRatio() {
  return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : DESIGN_ASPECT;
}

float CameraAspectRatio::FittedSize(float size, float aspect) {
  if (Approximately(aspect, DESIGN_ASPECT) || !(aspect > 0.0f) || aspect > DESIGN_ASPECT) return size;
  return static_cast<float>(math::RoundToInt(size * (DESIGN_ASPECT / aspect)));
}

void CameraAspectRatio::OnCreate() {
  if (const Camera* camera = GetComponent<Camera>()) run_.madeSize = camera->orthographicSize;
  run_.madePosition = GetEntity().LocalPosition();
  AdjustCamera();
}

void CameraAspectRatio::FrameStep() {
  if (Screen::Width() != run_.fittedWidth || Screen::Height() != run_.fittedHeight) AdjustCamera();
}

void CameraAspectRatio::AdjustCamera() {
  run_.fittedWidth = Screen::Width();
  run_.fittedHeight = Screen::Height();
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  const float fitted = FittedSize(run_.madeSize, GetCurrentAspectRatio());
  camera->orthographicSize = fitted;
  camera->maxAspect = DESIGN_ASPECT;
  Vec3 p = run_.madePosition;
  if (useOffset) p.y += fitted - run_.madeSize;
  GetEntity().SetLocalPosition(p);
  // Shakes return to the fitted place.
  if (CameraController* controller = GetComponent<CameraController>()) controller->SetBasePosition(GetEntity().Position());
}

}  // namespace grondel
