#pragma once

#include "adversaries/Destructor.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

class Rigidbody;

/// A destructible thing that stands on the ground (a crate, a barrel, a rock) and moves left with the
/// world. The hero smashes it into debris; what it pays is `coins`, which the hero reports to the game
/// controller. Its entity carries the tag "Obstacle", a rigid body, a collider of friction 0 (the ground
/// tiles move by their transforms, so friction would hold it back and drag it onto pits) and a sprite
/// renderer whose sprite the destructor cuts up.
class ObstacleController : public Component {
  GRONDEL_COMPONENT(ObstacleController)
 public:
  /// The spawner's parts entity of the scene it now plays in, and a new turn as at creation.
  void OnReuse() override;
  static constexpr const char* TAG = "Obstacle";

  /// Breaks the obstacle into debris; its parent is set at creation.
  Destructor destructor;
  /// Whether an ordinary attack can destroy it (the fury and some attacks destroy any obstacle).
  bool destructible = true;
  /// Turn the obstacle by a random angle once, at creation.
  bool randomizeRotation = false;
  /// Coins that destroying it pays before the multiplier.
  int coins = 20;

  bool IsDestructible() const { return destructible; }
  /// Whether it has been destroyed already (it stays in the scene until the end of the frame).
  bool IsDestroyed() const { return run_.destroyed; }

  /// Counts the obstacle in the save record, breaks it into debris that slides away with the world and
  /// destroys it. Only the first call of either destruction does anything and returns true: contacts of
  /// the same step keep arriving until the entity is gone at the end of the frame, and a thing is paid
  /// and counted once. Callers pay only when it returns true.
  bool DynamicDestruct(Vec2 initiatorPosition, float destructionForce);
  /// The same with debris that stays where it lands (a fatal collision).
  bool StaticDestruct(Vec2 initiatorPosition, float destructionForce);

  void OnCreate() override;
  void PhysicsStep() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  bool Destruct(Vec2 initiatorPosition, bool staticDestruction, float destructionForce);

  Rigidbody* rb = nullptr;
  struct RunState {
    bool destroyed = false;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
