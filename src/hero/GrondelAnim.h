#pragma once

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

/// The one place that knows the names of the hero's animation states and parameters. It drives the body's
/// state machine and the two weapon-effect overlays, draws the ground and air attacks among the designer's
/// variants, shows the weapon effects that the ground-attack levels have unlocked, and sets the body's
/// parameters "Ground", "Idle", "hSpeed" and "vSpeed". Owned by GrondelController (its `anim`).
///
/// The name lists are designer data: four ground attacks with one effect state each, and for each air
/// attack as many effect states as variants. States tagged "Attack" and "Jump" are what IsAttacking and
/// IsJumping report.
struct GrondelAnim {
  GRONDEL_RECORD(GrondelAnim)

  /// Body states of the ground attacks, in the order of the ground-attack skills 1 to 4.
  std::vector<std::string> groundAttacks;
  /// One weapon-effect state per ground attack, same order; both effect slots hold them.
  std::vector<std::string> groundAttacksFx;
  /// A ground attack shows its first weapon effect above this skill level, its second above the next.
  int requiredLevelForAttackFx = 1;
  int requiredLevelForAttackFx2 = 2;
  std::vector<std::string> jumpAttacks;
  std::vector<std::string> jumpAttacksFx;
  std::vector<std::string> doubleJumpAttacks;
  std::vector<std::string> doubleJumpAttacksFx;
  std::string idleAnimation;
  std::string hitAnimation;
  std::string runAnimation;
  std::string walkAnimation;
  std::string rollAnimation;
  std::string gameOverAnimation;
  std::string endAnimation;
  std::string afterGameOverAnimation;
  /// Seconds between the game-over pose and the after-game-over animation.
  float afterGameOverAnimationDelay = 1.0f;
  /// Horizontal speed of the walk to the tent, world units per second.
  float tentWalkVelocity = 50.0f;

  /// Keeps the three state machines, hashes the name lists and clears the enabled effects.
  void Init(Animator* animator, Animator* weaponFxAnimator, Animator* weaponFx2Animator);

  void Idle();
  void Hit();
  /// The run; its playback follows the speed-skill multiplier of the current run.
  void Run();
  void Walk();
  void AfterGameOver();
  void GameOver();
  void End();
  void Roll();

  /// "hSpeed" from the current run's speed multiplier; left alone where no game controller lives.
  void UpdateHorizontalSpeedMultiplier();
  void SetHorizontalSpeedMultiplier(float multiplier);
  void SetGround(bool ground);
  void SetIdle(bool idle);
  void SetVerticalSpeed(float speed);

  /// Plays a ground attack drawn at random and returns its index 0..3.
  int GroundAttack();
  /// Plays that ground attack from its start, with the weapon effects its level has unlocked.
  void GroundAttack(int index);
  /// Entry `index` shows its first effect above requiredLevelForAttackFx, its second above
  /// requiredLevelForAttackFx2.
  void SetGroundAttackFxLevel(int index, int level);
  /// Plays a jump-attack variant drawn at random with its effect on the first slot; "Ground" := true.
  int JumpAttack();
  int DoubleJumpAttack();

  /// The body's current state is tagged "Attack" / "Jump".
  bool IsAttacking() const;
  bool IsJumping() const;

  static std::vector<int> PrepareAnimationHashes(const std::vector<std::string>& names);

  int GroundAttacksCount() const { return static_cast<int>(groundAttacksHashes.size()); }
  bool IsGroundAttackFxEnabled(int index) const { return enabledGroundAttacksFx[static_cast<size_t>(index)]; }
  bool IsGroundAttackFx2Enabled(int index) const { return enabledGroundAttacksFx2[static_cast<size_t>(index)]; }
  Animator* GetAnimator() const { return animator.Get(); }

 private:
  int PlayAirAttack(const std::vector<int>& bodies, const std::vector<int>& effects);
  void PlayBody(const std::string& state);

  Ref<Animator> animator;
  Ref<Animator> weaponFxAnimator;
  Ref<Animator> weaponFx2Animator;
  std::vector<int> groundAttacksHashes;
  std::vector<int> groundAttacksFxHashes;
  std::vector<int> jumpAttacksHashes;
  std::vector<int> jumpAttacksFxHashes;
  std::vector<int> doubleJumpAttacksHashes;
  std::vector<int> doubleJumpAttacksFxHashes;
  std::vector<bool> enabledGroundAttacksFx;
  std::vector<bool> enabledGroundAttacksFx2;
};

}  // namespace grondel
