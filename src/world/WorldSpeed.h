#pragma once

namespace grondel {

/// The one place where the world reads how fast it scrolls to the left, in world units per second: the
/// game controller's world speed while there is one, otherwise the speed a stand-alone world (the tour
/// scene, tests) has set here.
class WorldSpeed {
 public:
  static float Get();
  /// Used only while no game controller exists.
  static void SetStandAlone(float speed) { standAlone_ = speed; }
  static float StandAlone() { return standAlone_; }

 private:
  static inline float standAlone_ = 0.0f;
};

}  // namespace grondel
