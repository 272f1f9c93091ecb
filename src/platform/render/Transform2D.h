#pragma once

#include <cmath>

#include "platform/core/Math.h"

namespace grondel {

/// Where something is drawn: world position (z orders depth), rotation about z in degrees
/// (counter-clockwise) and scale; a negative scale mirrors along that axis.
struct Transform2D {
  Vec3 position;
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};

  /// A local point (scaled, rotated, then moved) in world space.
  Vec2 Apply(Vec2 local) const {
    const Vec2 s{local.x * scale.x, local.y * scale.y};
    if (rotation == 0.0f) return {position.x + s.x, position.y + s.y};
    const float a = rotation * math::DEG2RAD;
    const float c = std::cos(a), si = std::sin(a);
    return {position.x + s.x * c - s.y * si, position.y + s.x * si + s.y * c};
  }
};

}  // namespace grondel
