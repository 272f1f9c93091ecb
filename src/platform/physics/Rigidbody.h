#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace grondel {

class Collider;
class PhysicsWorld;

/// A body moved by the physics world: dynamic (gravity, forces, contacts), kinematic (moves only by its
/// velocity or MovePosition, pushes dynamic bodies) or static. Its colliders are those of its entity and
/// of child entities without a body of their own. After each physics step the body's pose is written to
/// the entity; a transform set by game code moves the body (a teleport).
///
/// Designer fields may also be written at run time; the world applies them before its next step, and the
/// setters at once.
class Rigidbody : public Component {
  GRONDEL_COMPONENT(Rigidbody)
 public:
  enum class BodyType { Dynamic, Kinematic, Static };
  enum class ForceMode {
    /// Acts during the next physics step: the velocity changes by force / mass x step.
    Force,
    /// Changes the velocity at once by impulse / mass.
    Impulse,
  };

  BodyType bodyType = BodyType::Dynamic;
  /// Mass of the whole body, whatever the size of its colliders.
  float mass = 1.0f;
  float gravityScale = 1.0f;
  /// Slowing of the linear and angular velocity, per second.
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  bool freezeRotation = false;
  /// Out of simulation the body and its colliders leave the world (no contacts, no queries).
  bool simulated = true;
  /// Draw the entity between the last two physics poses, so that motion looks smooth at any frame rate.
  bool interpolate = false;
  /// Continuous collision against other bodies for fast movers.
  bool continuous = false;

  friend constexpr auto EnumNames(BodyType*) {
    return std::array{EnumName<BodyType>{"Dynamic", BodyType::Dynamic},
                      EnumName<BodyType>{"Kinematic", BodyType::Kinematic},
                      EnumName<BodyType>{"Static", BodyType::Static}};
  }

  ~Rigidbody() override;

  /// World units per second.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  /// Moves the body to `position` during the next physics step (sweeping through what lies between,
  /// pushing dynamic bodies when kinematic); its velocity is the same after that step as before.
  void MovePosition(Vec2 position);

  /// The body's pose as the physics world has it (world units, degrees).
  Vec2 Position() const;
  float Rotation() const;

  BodyType GetBodyType() const { return bodyType; }
  void SetBodyType(BodyType type);
  bool IsSimulated() const { return simulated; }
  void SetSimulated(bool value);
  void SetMass(float value);
  void SetGravityScale(float value);
  void SetFreezeRotation(bool value);
  bool IsAwake() const;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
  /// At rest: the body's velocities live in the physics world, outside the component's state.
  void OnReuse() override;

 private:
  // The parts of the physics world keep the body's place in Box2D.
  friend class BodyLifecycle;
  friend class ContactTracker;
  friend class TransformSync;
  friend class Collider;

  /// A MovePosition waiting for the next step.
  struct RunState {
    bool moving = false;
    Vec2 moveTarget;
    Vec2 velocityBeforeMove;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;
  int worldIndex_ = -1;
  uint32_t stamp_ = 0;
  Vec3 scaleAtSync_{1.0f, 1.0f, 1.0f};
  // What the Box2D body was last given.
  BodyType appliedType_ = BodyType::Dynamic;
  float appliedMass_ = -1.0f;
  float appliedGravityScale_ = 1.0f;
  float appliedLinearDamping_ = 0.0f;
  float appliedAngularDamping_ = 0.0f;
  bool appliedFreezeRotation_ = false;
  bool appliedContinuous_ = false;
  bool enabledInWorld_ = false;
  // Interpolation: the pose before the last step, and whether the entity shows an in-between pose.
  Vec2 previousPosition_;
  float previousAngle_ = 0.0f;
  bool hasPrevious_ = false;
  bool showingInterpolated_ = false;
};

}  // namespace grondel
