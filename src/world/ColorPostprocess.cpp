/*
 * Switches a full-screen colour pass on and off together with this component and keeps its
 * material's colour up to date. Setup and activation both go through EnsurePass, which creates
 * only what is missing, so either may come first.
 */
#include "world/ColorPostprocess.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/ColorPass.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace grondel {

void ColorPostprocess::Describe(TypeBuilder<ColorPostprocess>& t) {
  t.Field("shader", &ColorPostprocess::shader).Field("color", &ColorPostprocess::color);
}
GRONDEL_REGISTER_COMPONENT(ColorPostprocess);

void ColorPostprocess::EnsurePass() {
  if (!material) material = Material::Create(shader ? shader : Shader::Find("Postprocess/Color"));
  if (!pass) {
    // An existing pass on the entity is reused, but its material is replaced by this component's
    // own.
    ColorPass* found = GetComponent<ColorPass>();
    pass = found ? found : GetEntity().AddComponent<ColorPass>();
    pass->material = material.get();
  }
}

void ColorPostprocess::OnSetup() { EnsurePass(); }

void ColorPostprocess::OnActivate() {
  EnsurePass();
  if (ColorPass* p = pass.Get()) p->SetEnabled(true);
}

void ColorPostprocess::OnDeactivate() {
  if (ColorPass* p = pass.Get()) p->SetEnabled(false);
}

void ColorPostprocess::LateFrameStep() {
  // Copying the colour on every late step lets direct changes to the field take effect without
  // calling Enable.
  if (material) material->SetMainColor(color);
}

void ColorPostprocess::Enable(Color c) {
  color = c;
  SetEnabled(true);
}

void ColorPostprocess::Disable() { SetEnabled(false); }

}  // namespace grondel
