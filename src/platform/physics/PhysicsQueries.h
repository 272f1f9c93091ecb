#pragma once

#include <span>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

class b2Body;
class b2World;

namespace grondel {

class TransformSync;

/// The queries into the physics world: circle overlap, ray cast and the cast of any convex shape (a box,
/// a collider's own). Each first brings Box2D up to date with what game code moved, then writes into the
/// caller's buffer, nearest first, and returns how many it wrote; none allocates once warm. A cast that
/// starts inside a collider, or touches it and moves into it, hits it at distance 0. `hitTriggers` says
/// whether triggers are found.
class PhysicsQueries {
 public:
  /// How far an "unlimited" cast reaches, in world units.
  static constexpr float MAX_DISTANCE = 10000.0f;

  PhysicsQueries(b2World& world, TransformSync& sync);
  PhysicsQueries(const PhysicsQueries&) = delete;
  PhysicsQueries& operator=(const PhysicsQueries&) = delete;

  int OverlapCircle(Vec2 center, float radius, LayerMask mask, bool hitTriggers, std::span<Collider*> results);
  int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hitTriggers,
              std::span<RaycastHit> results);
  int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask, bool hitTriggers,
              std::span<RaycastHit> results);
  /// Colliders on `ignoreBody` (may be null) are left out.
  int ShapeCast(const Collider::Shape& shape, Vec2 direction, float distance, LayerMask mask, bool hitTriggers,
                std::span<RaycastHit> results, const b2Body* ignoreBody);

 private:
  b2World& world_;
  TransformSync& sync_;
  std::vector<float> scratchKeys_;  // the sort keys of the hits being gathered
};

}  // namespace grondel
