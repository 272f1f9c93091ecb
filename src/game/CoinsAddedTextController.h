#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace grondel {

/// A coin pop-up: drifts with its own velocity and trails slowly left with the world, then tells its
/// owner after `disappearTimeout` seconds that it can go back to the pool.
class CoinsAddedTextController : public Component {
  GRONDEL_COMPONENT(CoinsAddedTextController)
 public:
  using OnDisappearEvent = Event<Entity*>;

  /// World units per second.
  Vec3 velocity;
  float disappearTimeout = 0.5f;
  OnDisappearEvent onDisappear;

  void FrameStep() override;

  /// Subscribes the handler and raises the event after `disappearTimeout` seconds of scaled time.
  template <typename Handler>
  void StartDisappearTimer(Handler onDisappearHandler) {
    onDisappear.Subscribe(std::move(onDisappearHandler));
    Invoke("OnDisappearTimer", disappearTimeout);
  }
  void OnDisappearTimer();
};

}  // namespace grondel
