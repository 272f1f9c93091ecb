#pragma once

#include <limits>
#include <span>

#include "platform/core/Object.h"

namespace grondel {

class Collider;
class Entity;
class GrondelController;
class Rigidbody;

/// How the hero moves: his rigid body, the ground under him, his place on the screen, the jumps and the
/// double jump with its cooldown, the footsteps, and the pushes of the end of a run. Its settings are the
/// controller's designer fields (the ground probe, the double-jump cooldown, the bounce force, god mode)
/// and his statistics (the jump forces).
///
/// Made with the controller; `Init` at the controller's creation, `Setup` at its set-up.
class GrondelMovement {
 public:
  explicit GrondelMovement(GrondelController& owner) : hero(owner) {}

  void Init();
  /// His x of the scene start is his place while he runs.
  void Setup();
  /// The run starts: his height now is god mode's floor.
  void StartRun();

  // --- the ground ------------------------------------------------------------------------------------

  /// Probes the ground at the probe point into `results`; true when grounded.
  bool ProbeGround(std::span<Collider*> results);
  /// After a probe: the early jump phase ends in the air; on the ground the double jump is allowed again.
  void UpdateJumpPhase();
  /// "vSpeed" follows his vertical speed.
  void UpdateJumpAnimation();

  // --- jumps -----------------------------------------------------------------------------------------

  /// The jump skill allows a jump now (on the ground out of the early phase, or a double jump in the air
  /// after its cooldown), and no dive is in progress.
  bool CanJump() const;
  /// A jump of this force from the ground: the early jump phase, the double-jump cooldown, the "Ground"
  /// parameter off and the jump's voice; a roll in progress ends.
  void Jump(float jumpForce);
  void DoubleJump();
  /// The jump out of a pit: with the first jump level's force when the jump is not bought.
  void TrapJump();
  /// The double jump is over (a dive landed).
  void EndDoubleJump() { doubleJump = false; }
  /// The double-jump cooldown runs down by `dt`.
  void UpdateDoubleJumpCooldown(float dt);

  // --- his place and speed ---------------------------------------------------------------------------

  /// Brings a pushed hero back to his place (each physics step of a run).
  void HoldPlace();
  /// Back to his x of the scene start, with no sideways speed.
  void MoveToBasePositionX();
  void SetHorizontalVelocity(float vx);
  /// Cuts the vertical speed and pushes down with this force for one step (the dive of an air attack).
  void Dive(float attackForce);
  /// Thrown back from `other` with the bounce force (stopped first).
  void ApplyBounceForce(const Entity& other);
  /// God mode's floor: never below his run height.
  void HoldGodModeFloor();
  /// The late frame step's cap on his upward speed.
  void CapUpwardVelocity();
  /// On the ground, the horizontal slide of a hero thrown back at the end of the run dies out at
  /// END_OF_RUN_GROUND_SLOWING: his body has no friction (the scrolling ground must never drag him), so
  /// on the stopped world he would otherwise slide on for good, off the screen and out of reach.
  void SlowDownOnTheGround();
  /// World units per second squared.
  static constexpr float END_OF_RUN_GROUND_SLOWING = 50.0f;
  /// Turns him about.
  void Flip();

  /// Gap between the two colliders' boxes along x: positive when the other lies to the right with a gap,
  /// negative when to the left with a gap, of the opposite sign when they overlap.
  float GetHorizontalSignedDistanceTo(const Entity& other) const;
  float GetHorizontalAbsoluteDistanceTo(const Entity& other) const;
  bool IsMovingHorizontally() const;
  bool IsMovingVertically() const;
  bool IsMoving() const;

  // --- sounds ----------------------------------------------------------------------------------------

  /// The footsteps' loop at the world's pitch (not while rolling: the roll has its own).
  void PlayFootstepsSfx();
  void StopFootstepsAndRollSfx();

  // --- what the others read --------------------------------------------------------------------------

  Rigidbody* GetRigidbody() const { return rb.Get(); }
  bool IsGrounded() const { return grounded; }
  bool IsEarlyJumpPhase() const { return earlyJumpPhase; }
  bool IsDoubleJumpAllowed() const { return doubleJumpAllowed; }
  bool IsDoubleJump() const { return doubleJump; }
  float GetDoubleJumpCooldownProgress() const { return doubleJumpCooldownProgress; }
  float GetBasePositionX() const { return basePositionX; }
  float GetBasePositionY() const { return basePositionY; }

 private:
  void MoveToPositionX(float x);
  /// The first solid collider of an entity (its body), else its first collider.
  static const Collider* BodyColliderOf(const Entity& entity);

  GrondelController& hero;
  Ref<Rigidbody> rb;
  float basePositionX = 0.0f;
  /// Floor of god mode; the lowest float until the run starts, so that nothing holds him before.
  float basePositionY = std::numeric_limits<float>::lowest();
  bool grounded = false;
  /// A jump has started and the ground probe has not yet lost the ground.
  bool earlyJumpPhase = false;
  bool doubleJumpAllowed = true;
  bool doubleJump = false;
  float doubleJumpCooldownProgress = 0.3f;
};

}  // namespace grondel
