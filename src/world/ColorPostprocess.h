#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class ColorPass;
class Material;
class Shader;

/// An optional full-screen colour pass on the camera: while enabled, the finished picture of the world
/// is multiplied by `color` through a material of `shader`, whose "_Color" it sets after each frame's
/// steps. It drives the engine's colour pass on the same entity (added when missing).
class ColorPostprocess : public Component {
  GRONDEL_COMPONENT(ColorPostprocess)
 public:
  const Shader* shader = nullptr;
  Color color = Color::White();

  void OnSetup() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void LateFrameStep() override;

  /// Stores the colour and enables the pass.
  void Enable(Color c);
  void Disable();


 private:
  void EnsurePass();
  std::shared_ptr<Material> material;
  Ref<ColorPass> pass;
};

}  // namespace grondel
