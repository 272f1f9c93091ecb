#pragma once

#include <array>

namespace grondel {

class Collider;
class Entity;
class GrondelController;

/// The hero's attacks: the weapon circle's attack modes (timed or continuous), the cooldown after each,
/// the ground attacks and the air attacks with their dive, the landing roll, what a hit does to an enemy
/// or an obstacle, and the last blow of a lost run. Its settings are the controller's designer fields
/// (the weapon circle, the cooldowns, the final hit's layers and force, the sounds) and his statistics
/// (radii, durations, forces, unstoppable attacks, rolls).
class GrondelAttacks {
 public:
  enum class AttackState {
    None = 0,
    GroundAttack1 = 1,
    GroundAttack2 = 2,
    GroundAttack3 = 3,
    GroundAttack4 = 4,
    JumpAttack = 5,
    DoubleJumpAttack = 6,
    Rolling = 7,
    Fury = 8,
  };

  static constexpr int HIT_CHECK_RESULTS = 10;

  explicit GrondelAttacks(GrondelController& owner) : hero(owner) {}

  // --- attack modes ----------------------------------------------------------------------------------

  /// A timed attack: the weapon circle of that radius is on for `attackDuration` seconds.
  void StartAttackMode(AttackState attack, float attackRadius, float attackDuration);
  /// An attack that lasts until StopAttackMode.
  void StartContinuousAttackMode(AttackState attack, float attackRadius);
  /// Counts a timed attack down and ends it.
  void UpdateAttack();
  /// Ends the attack in progress: the weapon circle goes off, and the cooldown follows from whether it
  /// hit (a miss also shows the missed-hit bubble).
  void StopAttackMode();
  /// The attack cooldown runs down by `dt`; at its end the missed-hit bubble goes.
  void UpdateHitCooldown(float dt);

  // --- the attacks of a run --------------------------------------------------------------------------

  /// No cooldown, no missed attack still running, not in the early jump phase, and not rising faster
  /// than `maxVelocityForJumpAttack` after a single jump.
  bool CanAttack() const;
  /// A ground attack drawn at random, with its voice; in the fury it only shows.
  void GroundAttack();
  /// The jump attack (with the skill), with its dive; in the fury it only shows.
  void JumpAttack();
  void DoubleJumpAttack();
  /// The dive of an air attack.
  void AfterJumpAttacks(float attackForce);
  /// The dive has landed: the attack turns into a timed one of the after-landing duration.
  void FinishJumpAttack();
  /// The landing roll after a double jump, `stats.rollsCount` times.
  void Roll();
  /// One roll is over; after the last he runs again.
  void CommonRollAnimationFinished();

  // --- hits ------------------------------------------------------------------------------------------

  /// Hits an enemy the way the attack in progress may; false when it refuses this kind of attack.
  bool EnemyHit(Entity& enemy, bool groundAttack, bool finalHit, bool notifyGameController, bool forceAttack);
  bool ObstacleHit(Entity& obstacle, bool finalHit, bool notifyGameController);
  /// Something was reached by the attack in progress, this far away along x: no missed-hit bubble, and
  /// the next ground attack counts as a hit from its start while the target is still ahead.
  void TargetReached(float distance);
  /// The gap to the farthest target hit recently counts down with the scrolling world.
  void UpdateLastHitDistance();
  /// God mode, an unstoppable ground attack, or the fury.
  bool CanDestructNonDestructable() const;
  /// The final hit's force in the end states; otherwise the world speed (debris flies faster the faster
  /// the world runs).
  float GetDestructionForce() const;

  // --- the last blow ---------------------------------------------------------------------------------

  /// The last, enlarged blow: a ground attack when grounded, a double-jump attack in the air.
  void PerformFinalHit();

  // --- what the others read --------------------------------------------------------------------------

  /// An attack is in progress (the roll is not one), a dive, or the animator shows one.
  bool IsAttacking() const;
  bool IsGroundAttack() const;
  bool IsAirAttack() const;
  /// 1, 2, 3 give GroundAttack2..4; every other index GroundAttack1.
  static AttackState GetGroundAttackForIndex(int index);
  AttackState GetAttackState() const { return attackState; }
  bool IsJumpAttack() const { return jumpAttack; }
  bool IsDoubleJumpAttack() const { return doubleJumpAttack; }
  bool IsTargetHitDuringAttack() const { return targetHitDuringAttack; }
  float GetHitCooldownProgress() const { return hitCooldownProgress; }
  float GetRemainingAttackDuration() const { return remainingAttackDuration; }
  bool IsUsingAttackDuration() const { return useAttackDuration; }
  int GetRemainingRollsCount() const { return remainingRollsCount; }
  float GetLastHitDistance() const { return lastHitDistance; }
  void SetLastHitDistance(float distance) { lastHitDistance = distance; }
  /// Ends a dive on landing: the tent's demonstration lands its dives without the ground check of a run.
  void EndDive() { jumpAttack = false; }

 private:
  void PlayRollSfx();
  void FinalGroundAttack(float hitCheckRadiusMultiplier);
  void FinalDoubleJumpAttack(float hitCheckRadiusMultiplier);
  /// Breaks every enemy and obstacle within `radius` of the weapon; true when any target was found.
  bool CheckFinalHit(bool groundAttack, float radius);

  GrondelController& hero;
  AttackState attackState = AttackState::None;
  bool useAttackDuration = false;
  float remainingAttackDuration = 0.0f;
  bool targetHitDuringAttack = false;
  float hitCooldownProgress = 0.0f;
  int remainingRollsCount = 0;
  /// An air attack is diving.
  bool jumpAttack = false;
  bool doubleJumpAttack = false;
  /// Horizontal gap to the farthest target hit recently; counts down with the scrolling world; -1: none.
  float lastHitDistance = -1.0f;
  /// Results of the final hit's circle queries; at most this many hits are seen.
  std::array<Collider*, HIT_CHECK_RESULTS> hitCheckResults{};
};

}  // namespace grondel
