#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// A trigger box around the play area that removes what leaves it: debris pieces go back to the pool
/// (or learn where to go once they have landed), anything else is destroyed, an enemy after its own
/// clean-up. Put it on a layer that every layer it must watch collides with (the "Cleaner" layer, which
/// leaves out the hero's layer: his sensors would take the volume for a contact).
///
/// Only departures count. A collider that is disabled, deactivated, destroyed or taken out of the
/// simulation inside the volume (a collected bonus, a smashed obstacle, a landed piece) is still in the
/// play area and is not destroyed for it. The hero is never destroyed: he may fall through a pit below
/// the volume while the run still needs him.
class Cleaner : public Component {
  GRONDEL_COMPONENT(Cleaner)
 public:
  static constexpr const char* GRONDEL_TAG = "Player";
  static constexpr const char* ENEMY_TAG = "Enemy";

  /// World x of the volume's left edge, as it was at creation.
  float LeftBoundary() const { return leftBoundary; }

  void OnCreate() override;
  void OnTriggerExit(Collider& other) override;

 private:
  float leftBoundary = 0.0f;
};

}  // namespace grondel
