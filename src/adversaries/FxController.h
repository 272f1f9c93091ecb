#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// A short-lived effect (a hit flash, a collect sparkle) that drifts left at a part of the world speed
/// and deletes its entity after a while.
class FxController : public Component {
  GRONDEL_COMPONENT(FxController)
 public:
  /// Lifetime in seconds of scaled time.
  float deleteAfterTime = 1.0f;
  /// Fraction of the world speed at which the effect drifts left.
  float speedDamping = 0.7f;

  void OnSetup() override;
  void FrameStep() override;
  void DeleteMe();
};

}  // namespace grondel
