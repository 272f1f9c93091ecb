#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

class AudioClip;
class Rigidbody;

/// The nemesis's rock: it flies on an arc (`height` above the straight line, sin(pi h) of it) into the
/// hero's collider in `duration` seconds, bounces off him at the first contact with a "Player" collider
/// (layer "Debris", a solid dynamic body pushed by `bounceForce`, its trail switched off), falls, and once
/// it touches the ground lies there and moves with the world until the cleaner takes it.
///
/// The entity has a rigid body (kinematic while it flies), a collider that is a trigger while it flies,
/// and a particle system for its trail.
class NemesisRock : public Component {
  GRONDEL_COMPONENT(NemesisRock)
 public:
  enum class State { Flying = 0, Falling = 1, Laying = 2 };
  friend constexpr auto EnumNames(State*) {
    using E = EnumName<State>;
    return std::array{E{"Flying", State::Flying}, E{"Falling", State::Falling}, E{"Laying", State::Laying}};
  }

  /// Flight time, seconds.
  float duration = 1.0f;
  /// Height of the arc above the straight line from the start to the target, world units.
  float height = 10.0f;
  /// Force applied when the rock hits the hero.
  Vec2 bounceForce{1000.0f, 1000.0f};
  /// Played when the rock hits the hero.
  AudioClip* hitSfx = nullptr;

  /// Aims at the centre of the target's collider (its own position when it has none), so that the rock
  /// always ends inside it, whatever the collider's size; starts from where the rock is now.
  void SetTarget(Entity& target);

  State GetState() const { return run_.state; }
  Vec3 GetTargetPosition() const { return run_.targetPosition; }

  void OnCreate() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Rigidbody* rb = nullptr;
  struct RunState {
    Vec3 targetPosition;
    Vec3 sourcePosition;
    float progress = 0.0f;
    float heightProgress = 0.0f;
    float speed = 0.0f;
    float heightProgressSpeed = 0.0f;
    State state = State::Flying;
    bool hasTarget = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
