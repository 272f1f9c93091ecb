#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// A blood splash left on the ground: it slides left with the world.
class BloodSplashController : public Component {
  GRONDEL_COMPONENT(BloodSplashController)
 public:
  void FrameStep() override;
};

}  // namespace grondel
