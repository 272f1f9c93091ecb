#pragma once

#include <cstdint>

#include "platform/core/Math.h"

class b2Body;
class b2World;

namespace grondel {

class BodyLifecycle;
class Collider;
class ContactTracker;
class Rigidbody;

/// Keeps the Box2D bodies and the entities in step, both ways. Towards Box2D: what game code changed since
/// it last looked (a transform set: the body is put there and what rests on a moved static or kinematic
/// body is woken; a new scale, offset or size: the shape is rebuilt; designer fields of bodies and
/// colliders; the collision matrix). Towards the entities: the poses after a step, the MovePosition of a
/// body carried out over the step, and the in-between pose of interpolated bodies while drawing.
class TransformSync {
 public:
  TransformSync(b2World& world, BodyLifecycle& bodies, ContactTracker& contacts);
  TransformSync(const TransformSync&) = delete;
  TransformSync& operator=(const TransformSync&) = delete;

  /// Before a query: transforms and shapes (what a query can see).
  void SyncTransforms();
  /// Before a step: everything, settings and the collision matrix included; takes the fixtures of
  /// colliders being destroyed out.
  void SyncAll();
  /// One collider's shape and place; `full` also its trigger flag, friction, bounciness and parent.
  void SyncColliderTransform(Collider& c, bool full);
  /// A body that enters the world takes its entity's pose, which may have changed while it was away.
  void TakeEntityPose(Rigidbody& rb);

  /// Sets the velocities of pending moves and keeps the poses interpolated bodies start the step from.
  void BeforeStep(float dt);
  /// Ends pending moves (a kinematic one ends where it was asked to, whatever Box2D's limit per step)
  /// and writes the poses of the moving bodies to their entities.
  void AfterStep();
  /// The entities of interpolated bodies go back from an in-between pose to the true one, unless game
  /// code moved them meanwhile.
  void ShowTruePoses();
  /// The entities of interpolated bodies show the pose `alpha` of the way from the last step's start to
  /// its end.
  void ShowInterpolatedPoses(float alpha);

 private:
  void SyncBodyTransform(Rigidbody& rb);
  void Teleport(b2Body& body, Vec2 position, float degrees);
  void WritePose(Rigidbody& rb, Vec2 position, float degrees);

  b2World& world_;
  BodyLifecycle& bodies_;
  ContactTracker& contacts_;
  uint32_t matrixVersion_ = 0;
};

}  // namespace grondel
