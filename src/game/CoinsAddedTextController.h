#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

/// A coin pop-up: drifts with its own velocity and trails slowly left with the world, then tells its
/// owner after `disappearTimeout` seconds that it can go back to the pool.
class CoinsAddedTextController : public Component {
  GRONDEL_COMPONENT(CoinsAddedTextController)
 public:
  /// World units per second.
  Vec3 velocity;
  float disappearTimeout = 0.5f;

  void FrameStep() override;

  /// Calls the handler once, after `disappearTimeout` seconds of scaled time (a plain function kept in
  /// place: a pop-up shown at every kill allocates nothing).
  void StartDisappearTimer(std::function<void(Entity*)> onDisappearHandler) {
    onDisappear_ = std::move(onDisappearHandler);
    Invoke("OnDisappearTimer", disappearTimeout);
  }
  void OnDisappearTimer();

 private:
  std::function<void(Entity*)> onDisappear_;
};

}  // namespace grondel
