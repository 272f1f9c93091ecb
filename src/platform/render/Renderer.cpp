#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderSystem.h"

namespace grondel {

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Field("material", &Renderer::material).Field("sortingOrder", &Renderer::sortingOrder);
  t.RunState(&Renderer::run_);
}

void Renderer::OnCreate() { GetEntity().GetEngine().System<RenderSystem>().Add(*this); }

void Renderer::OnReuse() { GetEntity().GetEngine().System<RenderSystem>().Renew(*this); }

// Looks the system up by a pointer that may be null, unlike OnCreate, so destruction also works
// when there is no render system.
void Renderer::OnDestroy() {
  if (RenderSystem* system = GetEntity().GetEngine().GetSystem<RenderSystem>()) system->Remove(*this);
}

void Renderer::SetMaterial(Material* m) {
  material = m;
  if (!run_.ownedMaterial || run_.ownedMaterial.get() != m) {
    run_.ownedMaterial.reset();
    run_.isInstance = false;
  }
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  material = m.get();
  run_.ownedMaterial = std::move(m);
  run_.isInstance = false;
}

Material& Renderer::MaterialInstance() {
  if (run_.isInstance && run_.ownedMaterial && run_.ownedMaterial.get() == material) return *run_.ownedMaterial;
  run_.ownedMaterial = material ? Material::Copy(*material) : Material::Create(&DefaultShader());
  material = run_.ownedMaterial.get();
  run_.isInstance = true;
  return *run_.ownedMaterial;
}

Transform2D Renderer::WorldTransform() const {
  const Entity& e = GetEntity();
  const Vec3 s = e.LossyScale();
  return {e.Position(), e.Rotation(), {s.x, s.y}};
}

// Takes the extremes of the four transformed corners. A centred 4 by 2 box turned by 90 degrees at
// scale 1 gives half sizes (1, 2). Depth comes from the transform alone, and the box is flat.
Bounds Renderer::WorldBoundsOf(const Bounds& local, const Transform2D& t) {
  const Vec2 lo = local.Min().XY(), hi = local.Max().XY();
  const Vec2 corners[4] = {t.Apply(lo), t.Apply({hi.x, lo.y}), t.Apply(hi), t.Apply({lo.x, hi.y})};
  Vec2 mn = corners[0], mx = corners[0];
  for (const Vec2& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  return {Vec3((mn + mx) * 0.5f, t.position.z), Vec3((mx - mn) * 0.5f, 0.0f)};
}

}  // namespace grondel
