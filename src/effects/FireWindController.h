#pragma once

#include "platform/core/Component.h"

namespace grondel {

class WindZone;

/// Makes a fire flicker: drives the main strength of the wind zone on its own entity through an endless
/// cycle of a weak phase and a short strong gust, on scaled time (a time scale of 0 holds the wind).
class FireWindController : public Component {
  GRONDEL_COMPONENT(FireWindController)
 public:
  /// Main wind strength in the weak phase.
  float weakWind = 0.2f;
  /// Seconds of the weak phase.
  float weakDuration = 1.0f;
  /// Main wind strength in the gust.
  float strongWind = 4.2f;
  /// Seconds of the gust.
  float strongDuration = 0.3f;

  /// Sets the weak wind and schedules the gust after weakDuration.
  void SetWeakWind();
  /// Sets the strong wind and schedules the weak phase after strongDuration.
  void SetStrongWind();

  void OnCreate() override;
  void OnSetup() override;

 private:
  /// The wind zone of the same entity; none leaves the cycle running on nothing.
  WindZone* wz = nullptr;
};

}  // namespace grondel
