#pragma once

#include <string>

#include "platform/core/Math.h"

namespace grondel {

/// The designer settings of a physics world (data/physics.json, every key optional):
/// `{"gravity": [0, -300], "velocityIterations": 8, "positionIterations": 3, "queriesHitTriggers": true}`.
struct PhysicsSettings {
  /// World units per second squared; each component within ±1e6.
  Vec2 gravity{0.0f, -300.0f};
  /// Box2D's solver iterations per step, 1 to 100.
  int velocityIterations = 8;
  int positionIterations = 3;
  /// Whether queries report triggers.
  bool queriesHitTriggers = true;

  /// Reads the file at `path` over these values (a key it leaves out keeps its value). The whole file is
  /// checked before any value changes; a fault throws DataError with the path and the JSON pointer.
  void ReadFile(const std::string& path);
};

}  // namespace grondel
