#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace grondel {

/// A full-screen colour pass: while active and enabled, the finished picture of the world (not the user
/// interface) is multiplied by `color` × its material's "_Color". Multiplying can only darken: colours
/// are clamped to 1 here.
class ColorPass : public Component {
  GRONDEL_COMPONENT(ColorPass)
 public:
  /// A material of the "Postprocess/Color" kind, or null for white.
  Material* material = nullptr;
  Color color = Color::White();

  void OnCreate() override;
  void OnDestroy() override;

  /// What the picture is multiplied by.
  Color EffectiveColor() const { return material ? color * material->GetMainColor() : color; }
};

}  // namespace grondel
