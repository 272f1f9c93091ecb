#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace grondel {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("maxAspect", &Camera::maxAspect, 0.0f, 100.0f);
}
GRONDEL_REGISTER_COMPONENT(Camera);

void Camera::OnCreate() { GetEntity().GetEngine().System<RenderSystem>().AddCamera(*this); }

void Camera::OnDestroy() {
  // Unlike OnCreate, this accepts that the render system may be absent and then has nothing to
  // undo.
  if (RenderSystem* system = GetEntity().GetEngine().GetSystem<RenderSystem>()) system->RemoveCamera(*this);
}

Camera* Camera::Main() {
  if (!Engine::Exists()) return nullptr;
  RenderSystem* system = Engine::Get().GetSystem<RenderSystem>();
  return system ? system->MainCamera() : nullptr;
}

float Camera::Aspect() const {
  // A screen without height counts as square.
  return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

float Camera::PixelsPerUnit() const {
  // A size of 5 shows 10 units, so a screen 720 pixels high gives 72 pixels per unit. A size of
  // zero gives 1 instead of a division by zero.
  return orthographicSize > 0.0f ? Screen::Height() / (2.0f * orthographicSize) : 1.0f;
}

float Camera::BarWidth() const {
  if (!(maxAspect > 0.0f) || Aspect() <= maxAspect) return 0.0f;
  return (static_cast<float>(Screen::Width()) - maxAspect * static_cast<float>(Screen::Height())) * 0.5f;
}

Rect Camera::WorldRect() const {
  const Vec3 p = GetEntity().Position();
  const float h = orthographicSize * 2.0f, w = h * Aspect();
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 p = GetEntity().Position();
  const float ppu = PixelsPerUnit();
  return {(world.x - p.x) * ppu + Screen::Width() * 0.5f, (world.y - p.y) * ppu + Screen::Height() * 0.5f, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 p = GetEntity().Position();
  const float ppu = PixelsPerUnit();
  return {(screen.x - Screen::Width() * 0.5f) / ppu + p.x, (screen.y - Screen::Height() * 0.5f) / ppu + p.y, screen.z};
}

}  // namespace grondel
