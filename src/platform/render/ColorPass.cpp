/*
 * Adds the pass to the render system when the component is created and takes it out on destruction
 * if that system still exists. Switching the component on or off does not change this
 * registration.
 */
#include "platform/render/ColorPass.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderSystem.h"

namespace grondel {

void ColorPass::Describe(TypeBuilder<ColorPass>& t) {
  t.Field("material", &ColorPass::material).Field("color", &ColorPass::color);
}
GRONDEL_REGISTER_COMPONENT(ColorPass);

void ColorPass::OnCreate() { GetEntity().GetEngine().System<RenderSystem>().AddColorPass(*this); }

void ColorPass::OnDestroy() {
  if (RenderSystem* system = GetEntity().GetEngine().GetSystem<RenderSystem>()) system->RemoveColorPass(*this);
}

}  // namespace grondel
