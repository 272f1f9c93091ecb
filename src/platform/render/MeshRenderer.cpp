/*
 * Measures and draws the mesh that GetMesh picks, placed by the entity's world transform. Both are
 * read at each call, so a new mesh or a moved entity needs no refresh.
 */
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
  return WorldBoundsOf(GetMesh().LocalBounds(), t);
}

void MeshRenderer::Render(RenderContext& context) {
  // Without a material, DrawMesh takes its tint and kind from the default shader.
  context.DrawMesh(GetMesh(), WorldTransform(), material ? material : nullptr, color, &DefaultShader());
}

}  // namespace grondel
