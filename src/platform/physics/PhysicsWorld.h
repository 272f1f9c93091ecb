#pragma once

#include <memory>
#include <span>

#include "platform/core/EngineSystem.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyLifecycle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/TransformSync.h"

class b2World;
class b2Body;

namespace grondel {

class Engine;
class Rigidbody;

/// The Box2D world behind the colliders and rigid bodies of one engine, and the front of its parts: the
/// bodies' lifecycle (BodyLifecycle), the sync of entities and bodies both ways (TransformSync), the
/// contacts and trigger overlaps (ContactTracker) and the queries (PhysicsQueries). At each fixed step it
/// applies what game code changed (transforms, shapes, body settings), steps Box2D, writes the poses back
/// to the entities and then delivers the contacts of the step to the components. Contact hooks never run
/// inside Box2D, so they may create, destroy, enable and move anything. Exits caused outside a step (a
/// collider disabled, an entity deactivated or destroyed, a body taken out of simulation) are delivered as
/// soon as the call that caused them has done its work.
/// A change of body type or trigger flag is no departure: a trigger overlap it interrupts in Box2D is
/// held and goes on at the next step while the shapes still overlap with a trigger in the pair.
///
/// Game code sees world units only. Box2D works in metres: one world unit is METRES_PER_UNIT metres.
class PhysicsWorld : public EngineSystem {
 public:
  /// Box2D is tuned for bodies of 0.1 to 10 m moving less than 2 m per step (its maximum translation).
  /// The game's bodies of 5 to 40 units become 0.5 to 4 m, its top speeds of several hundred units per
  /// second stay below the 1,000 units per second (100 m/s) that 2 m per 0.02 s step allows, and Box2D's
  /// contact slop (5 mm) and polygon skin (1 cm) are 0.05 and 0.1 units: less than a pixel.
  static constexpr float METRES_PER_UNIT = 0.1f;
  /// How far an "unlimited" cast reaches, in world units.
  static constexpr float MAX_QUERY_DISTANCE = PhysicsQueries::MAX_DISTANCE;

  PhysicsWorld();
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  /// The world of the current engine, made on first use.
  static PhysicsWorld& Get();

  /// World units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  int velocityIterations = 8;
  int positionIterations = 3;
  /// Whether queries report triggers.
  bool queriesHitTriggers = true;

  /// Reads the designer settings: the collision matrix from the "collisions" of data/layers.json, and
  /// gravity, solver iterations and queriesHitTriggers from data/physics.json (PhysicsSettings). Both are
  /// optional; a fault throws DataError with the file and JSON pointer, and changes nothing.
  void LoadSettings();

  // Queries. Each writes into the caller's buffer, never allocates, and returns how many it wrote (at
  // most the buffer's size, keeping the nearest). Directions need not be normalised; angles are degrees.

  /// Colliders whose shape overlaps or touches the circle, nearest first.
  int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results);
  /// Colliders crossed by the ray, nearest first; one hit per collider.
  int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results);
  /// Colliders that a box of `size` at `center`, turned by `angle`, meets when moved along `direction`.
  int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
              std::span<RaycastHit> results);
  /// The same for any shape; colliders on `ignoreBody` (a Box2D body, may be null) are left out.
  int ShapeCast(const Collider::Shape& shape, Vec2 direction, float distance, LayerMask mask,
                std::span<RaycastHit> results, const b2Body* ignoreBody = nullptr);

  void BeginFrame() override;
  void StepPhysics(float dt) override;
  void Draw() override;

  /// Number of bodies and colliders in the world, and trigger overlaps being tracked (for tests and the
  /// benchmark).
  int BodyCount() const { return static_cast<int>(bodies_.Bodies().size()); }
  int ColliderCount() const { return static_cast<int>(bodies_.Colliders().size()); }
  int TriggerPairCount() const { return contacts_.PairCount(); }
  b2World& Box2D() { return *world_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  // Called by colliders and bodies from their hooks and setters.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void Refilter(Collider& c);
  void SyncColliderTransform(Collider& c, bool full);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void ReleaseBody(Rigidbody& rb);
  void ApplyBodySettings(Rigidbody& rb);
  void Deliver();

  Engine* engine_;
  std::unique_ptr<b2World> world_;
  ContactTracker contacts_;
  BodyLifecycle bodies_;
  TransformSync sync_;
  PhysicsQueries queries_;
};

/// Shorthands on the current engine's physics world.
namespace Physics {
int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results);
int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results);
int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
            std::span<RaycastHit> results);
}  // namespace Physics

}  // namespace grondel
