#pragma once

// What the parts of the physics world share to talk to Box2D: world units to metres and back, the
// collider behind a fixture, and the stamp that tells whether an entity (or a parent) was moved.

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include <cmath>
#include <cstdint>

#include "platform/core/Entity.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace grondel::b2bridge {

/// Box2D metres per world unit (PhysicsWorld::METRES_PER_UNIT).
inline constexpr float S = 0.1f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x * S, v.y * S}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x / S, v.y / S}; }

/// `v` turned counter-clockwise by `radians`.
inline Vec2 Rotate(Vec2 v, float radians) {
  if (radians == 0.0f) return v;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The collider a fixture was made for (every fixture of the world has one).
inline Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Sum of the transform versions of an entity and its parents (up to `stopAt`, left out): it changes
/// whenever any of them is moved.
inline uint32_t TransformStamp(const Entity& e, const Entity* stopAt = nullptr) {
  uint32_t s = 0;
  for (const Entity* p = &e; p && p != stopAt; p = p->Parent()) s += p->TransformVersion();
  return s;
}

}  // namespace grondel::b2bridge
