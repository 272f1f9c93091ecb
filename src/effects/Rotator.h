#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// Spins its entity steadily about its own z axis on scaled time (windmill sails, wheels).
class Rotator : public Component {
  GRONDEL_COMPONENT(Rotator)
 public:
  /// Degrees per second; positive turns counter-clockwise, negative clockwise.
  float angleSpeed = 100.0f;

  void FrameStep() override;
};

}  // namespace grondel
