#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

class b2World;
class b2Body;
class b2Fixture;

namespace grondel {

class Engine;
class Entity;
class Rigidbody;

/// The Box2D world behind the colliders and rigid bodies of one engine. At each fixed step it applies what
/// game code changed (transforms, shapes, body settings), steps Box2D, writes the poses back to the
/// entities and then delivers the contacts of the step to the components. Contact hooks never run inside
/// Box2D, so they may create, destroy, enable and move anything. Exits caused outside a step (a collider
/// disabled, an entity deactivated or destroyed, a body taken out of simulation) are delivered as soon as
/// the call that caused them has done its work.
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
  static constexpr float MAX_QUERY_DISTANCE = 10000.0f;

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
  /// gravity, solver iterations and queriesHitTriggers from data/physics.json. Both are optional; a fault
  /// throws DataError with the file and JSON pointer.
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

  /// Brings the Box2D world up to date with what game code changed since the last step.
  void SyncTransforms();

  void BeginFrame() override;
  void StepPhysics(float dt) override;
  void Draw() override;

  /// Number of bodies and colliders in the world, and trigger overlaps being tracked (for tests and the
  /// benchmark).
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int TriggerPairCount() const { return static_cast<int>(pairs_.size()); }
  b2World& Box2D() { return *world_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  class Listener;
  class Filter;

  enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    Vec2 normal;  // from a towards b
    Vec2 points[2];
    int pointCount = 0;
    Vec2 velocityA;
    Vec2 velocityB;
  };
  struct TriggerPair {
    Collider* a;
    Collider* b;
    uint64_t enteredStep;
    uint64_t seenStep;  // for pairs the world tracks itself: the last step that saw them overlap
    bool ownTracking;   // a pair Box2D does not make contacts for (no dynamic body in it)
    bool held = false;  // its contact was ended by a change that is not a departure: checked at the next step
  };

  // Colliders and bodies (called from their hooks).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void Attach(Collider& c);
  void Detach(Collider& c);
  void BuildFixture(Collider& c);
  void DestroyFixture(Collider& c);
  bool UpdateShapeInPlace(Collider& c);
  void Refilter(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void EnsureBox2DBody(Rigidbody& rb);
  void ApplyBodySettings(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);
  void UpdateBodyEnabled(Rigidbody& rb);
  void ReleaseBody(Rigidbody& rb);

  // Steps.
  void SyncAll();
  void SyncBodyTransform(Rigidbody& rb);
  void SyncColliderTransform(Collider& c, bool full);
  void Teleport(b2Body& body, Vec2 position, float degrees);
  void WritePose(Rigidbody& rb, Vec2 position, float degrees);
  void TrackKinematicTriggers();
  bool StillOverlapping(const TriggerPair& p) const;
  void DropOwnTrackedPairs(const Collider& c);
  void DropOwnTrackedPairs(const Rigidbody& rb);
  void Deliver();
  void Dispatch(const Event& e, Collider& self, Collider& other, bool selfIsA);

  // Contacts from Box2D.
  void OnBeginContact(b2Fixture& fa, b2Fixture& fb, const Event& e, bool sensor);
  void OnEndContact(b2Fixture& fa, b2Fixture& fb, bool sensor);
  int FindPair(const Collider* a, const Collider* b) const;

  Engine* engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<TriggerPair> pairs_;
  std::vector<Event> events_;
  std::vector<Collider*> scratchColliders_;
  std::vector<float> scratchKeys_;
  uint64_t step_ = 0;
  uint32_t matrixVersion_ = 0;
  bool stepping_ = false;
  bool delivering_ = false;
  // Set while a body changes type or a collider its trigger flag: the trigger overlaps its contacts had
  // are held, not ended, and the next step keeps those that still overlap without a new enter.
  bool holding_ = false;
};

/// Shorthands on the current engine's physics world.
namespace Physics {
int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> results);
int Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::span<RaycastHit> results);
int BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask,
            std::span<RaycastHit> results);
}  // namespace Physics

/// Sum of the transform versions of an entity and its parents: it changes whenever any of them is moved.
uint32_t TransformStamp(const Entity& e, const Entity* stopAt = nullptr);

}  // namespace grondel
