#pragma once

#include "platform/core/Math.h"

namespace grondel {

class Collider;
class Rigidbody;

/// An axis-aligned box in world units, by its corners (the drawing side has its own Bounds, by centre
/// and extents).
struct Aabb {
  Vec2 min;
  Vec2 max;

  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  Vec2 Extents() const { return (max - min) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// What a component learns when its entity's collider starts touching another (not a trigger).
struct Collision {
  /// The other collider, and its body (null when it has none).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// The collider of the receiving entity.
  Collider* otherCollider = nullptr;
  /// Points of the contact in world units, and the normal pointing away from the other collider.
  Vec2 points[2];
  int pointCount = 0;
  Vec2 normal;
  /// Velocity of the other collider's body relative to the receiver's, in world units per second.
  Vec2 relativeVelocity;
};

/// One hit of a ray cast, box cast or collider cast.
struct RaycastHit {
  Collider* collider = nullptr;
  /// Where the cast touched the collider, and the collider's surface normal there. A cast that starts
  /// inside a collider reports distance 0 with the normal against the cast direction.
  Vec2 point;
  Vec2 normal;
  /// How far the cast travelled (world units), and that distance as a part of the cast's length.
  float distance = 0.0f;
  float fraction = 0.0f;
  /// The centre of the cast shape when it touches (the point itself for a ray).
  Vec2 centroid;
};

}  // namespace grondel
