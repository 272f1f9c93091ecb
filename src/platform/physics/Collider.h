#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"

class b2Body;
class b2Fixture;

namespace grondel {

class PhysicsWorld;
class Rigidbody;

/// The common part of every collider: a shape on its entity that takes part in contacts and queries. The
/// collider attaches to the rigid body of its own entity or of the nearest parent that has one (several
/// colliders under one body make a compound body); with no body anywhere it is a static collider that
/// follows its entity's transform. It is in the physics world while it is active and enabled and its body
/// is simulated.
///
/// Designer fields may also be written at run time: the world picks up a new size or offset before the
/// next query or step, and a new trigger flag or friction before the next step; the setters (and
/// ApplyChanges) apply them at once.
class Collider : public Component {
  GRONDEL_COMPONENT(Collider)
 public:
  /// Shift of the shape in the entity's own space, in world units before the entity's scale.
  Vec2 offset;
  /// A trigger reports overlaps (enter, stay, exit) instead of colliding.
  bool isTrigger = false;
  float friction = 0.4f;
  /// Restitution: 0 keeps nothing of the speed into the contact, 1 bounces back all of it.
  float bounciness = 0.0f;

  /// A shape in world units: a circle, or a convex polygon of up to 8 points.
  struct Shape {
    bool circle = false;
    Vec2 center;
    float radius = 0.0f;
    int count = 0;
    std::array<Vec2, 8> points{};
  };

  static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

  ~Collider() override;

  void SetOffset(Vec2 value);
  /// Applies designer fields written directly (shape, trigger flag, friction) now instead of at the next
  /// step.
  void ApplyChanges();
  void SetTrigger(bool value);
  bool IsTrigger() const { return isTrigger; }

  /// The rigid body this collider belongs to, or null for a static collider of its own.
  Rigidbody* AttachedRigidbody() const { return body_; }
  /// Taking part in contacts and queries right now.
  bool IsInWorld() const;
  /// The world shape from the entity's current transform, and its axis-aligned box. Both hold also for a
  /// collider that is out of the world.
  Shape WorldShape() const;
  Aabb GetBounds() const;

  /// Casts this collider's shape from where it is along `direction`; hits on colliders of its own body
  /// are left out. Hits are ordered by distance; at most `results.size()` are reported. The default mask
  /// is the set of layers its own layer collides with.
  int Cast(Vec2 direction, std::span<RaycastHit> results, float distance = UNLIMITED) const;
  int Cast(Vec2 direction, LayerMask mask, std::span<RaycastHit> results, float distance = UNLIMITED) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

 protected:
  /// The shape in the entity's own space; false when the designer values make no usable shape.
  virtual bool LocalShape(Shape& out) const = 0;
  /// The designer values of the shape differ from the ones the world last built the shape from.
  virtual bool IsShapeDirty() const = 0;
  virtual void MarkShapeApplied() = 0;
  /// Rebuilds the shape in the world now, when the collider is in it.
  void ApplyShapeChange();

 private:
  // The parts of the physics world keep the collider's place in Box2D.
  friend class BodyLifecycle;
  friend class ContactTracker;
  friend class TransformSync;
  friend class Rigidbody;

  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;     // attached rigid body; null for a static collider
  b2Body* ownBody_ = nullptr;     // the static body of a collider without a rigid body
  b2Fixture* fixture_ = nullptr;  // null while out of the world or while the shape is unusable
  int worldIndex_ = -1;           // slot in the world's list of colliders
  uint32_t stamp_ = 0;            // transform stamp of the entities that place the shape
  const Entity* parentAtBuild_ = nullptr;
  Vec3 scaleAtBuild_;
  Vec2 appliedOffset_;
  bool appliedTrigger_ = false;
  float appliedFriction_ = 0.0f;
  float appliedBounciness_ = 0.0f;
  bool badShapeReported_ = false;
};

/// Disables every collider of the entity and of all its children, depth first without gathering them into
/// a list, so that it may run inside a physics step (a kill, a collected bonus).
void DisableCollidersInHierarchy(Entity& root);

}  // namespace grondel
