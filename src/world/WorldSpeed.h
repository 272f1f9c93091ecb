#pragma once

namespace grondel {

/// How fast the world scrolls to the left, in world units per second: the one value every mover of the
/// world reads (ground, background, spawns, enemies, debris, the hero's effects).
///
/// Whoever runs the world sets its pace with Set: the game controller in "Main" (its base speed times the
/// run's Speed skill, 0 outside a run), the tour scene, a test. The hero's fury scales the pace with
/// SetSpeedMod; the speed follows either at once, as pace × modifier. A scene that runs no world leaves
/// it at 0.
class WorldSpeed {
 public:
  static float Get() { return speed_; }
  /// The pace before the fury's modifier.
  static float Pace() { return pace_; }
  static void Set(float pace) {
    pace_ = pace;
    speed_ = pace_ * speedMod_;
  }
  /// The fury's multiplier of the pace (1 outside a fury).
  static float SpeedMod() { return speedMod_; }
  static void SetSpeedMod(float speedMod) {
    speedMod_ = speedMod;
    speed_ = pace_ * speedMod_;
  }
  /// A world at rest, as a scene that runs one begins and ends: pace 0, modifier 1.
  static void Reset() {
    pace_ = 0.0f;
    speedMod_ = 1.0f;
    speed_ = 0.0f;
  }

 private:
  static inline float pace_ = 0.0f;
  static inline float speedMod_ = 1.0f;
  static inline float speed_ = 0.0f;
};

}  // namespace grondel
