#pragma once

#include <vector>

class b2World;

namespace grondel {

class Collider;
class ContactTracker;
class Rigidbody;

/// The Box2D bodies and fixtures behind the rigid bodies and colliders of one world, from their arrival to
/// their release: which body a collider belongs to (its own entity's or the nearest parent's rigid body, or
/// a static body of its own), its fixture built from the entities' transforms, a body's settings, mass and
/// whether it is in the simulation. The contacts these changes end are recorded by the tracker; delivering
/// them is the caller's business.
class BodyLifecycle {
 public:
  BodyLifecycle(b2World& world, ContactTracker& contacts);
  /// Entities outlive no engine, so every collider and body has left already; this only guards against a
  /// world torn down on its own.
  ~BodyLifecycle();
  BodyLifecycle(const BodyLifecycle&) = delete;
  BodyLifecycle& operator=(const BodyLifecycle&) = delete;

  /// The colliders and bodies in the world, in the order of their slots.
  const std::vector<Collider*>& Colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& Bodies() const { return bodies_; }

  /// A collider enters the world (on its body, or on a static body of its own); false when it was in.
  bool AddCollider(Collider& c);
  /// A collider leaves the world; false when it was not in.
  bool RemoveCollider(Collider& c);
  /// Takes the collider off its body and puts it on the body it belongs to now.
  void Reattach(Collider& c);
  /// Rebuilds the collider's shape from the designer values and the entities' transforms: in place when
  /// the kind of shape stays, otherwise as a new fixture.
  void RebuildShape(Collider& c);
  /// Removes the collider's fixture (its contacts end).
  void DestroyFixture(Collider& c);
  /// Makes Box2D test the collider's pairs again by the collision matrix.
  void Refilter(Collider& c);

  /// A rigid body enters the world with a Box2D body (kept from an earlier stay, or made now); false when
  /// it was in. AdoptColliders then gives it the colliders below it.
  bool AddBody(Rigidbody& rb);
  /// Colliders below the body that were static or on a farther body belong to it now; then its settings
  /// are applied.
  void AdoptColliders(Rigidbody& rb);
  /// A rigid body leaves the world (its Box2D body stays, disabled); false when it was not in.
  bool RemoveBody(Rigidbody& rb);
  /// Destroys the Box2D body of a rigid body that has left; its colliders go to the next body up, or
  /// become static, unless they are going too.
  void ReleaseBody(Rigidbody& rb);
  /// Gives the Box2D body what the designer fields say now (type, rotation, gravity, damping,
  /// continuous, mass) and takes it in or out of the simulation.
  void ApplySettings(Rigidbody& rb);

 private:
  void Attach(Collider& c);
  void Detach(Collider& c);
  void BuildFixture(Collider& c);
  bool UpdateShapeInPlace(Collider& c);
  void EnsureBox2DBody(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);
  void UpdateBodyEnabled(Rigidbody& rb);

  b2World& world_;
  ContactTracker& contacts_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> scratchColliders_;
};

}  // namespace grondel
