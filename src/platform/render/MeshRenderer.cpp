#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderContext.h"

namespace grondel {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>();
  t.Field("color", &MeshRenderer::color);
}
GRONDEL_REGISTER_COMPONENT(MeshRenderer);

Bounds MeshRenderer::GetBounds() const {
  const Transform2D t = WorldTransform();
  const Bounds local = GetMesh().LocalBounds();
  const Vec2 lo = local.Min().XY(), hi = local.Max().XY();
  const Vec2 corners[4] = {t.Apply(lo), t.Apply({hi.x, lo.y}), t.Apply(hi), t.Apply({lo.x, hi.y})};
  Vec2 mn = corners[0], mx = corners[0];
  for (const Vec2& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  return {Vec3((mn + mx) * 0.5f, t.position.z), Vec3((mx - mn) * 0.5f, 0.0f)};
}

void MeshRenderer::Render(RenderContext& context) {
  context.DrawMesh(GetMesh(), WorldTransform(), material ? material : nullptr, color, &DefaultShader());
}

}  // namespace grondel
