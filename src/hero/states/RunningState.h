#pragma once

#include <array>

#include "hero/GrondelController.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel {

/// The hero runs: he reads touches and keys, jumps and double-jumps, attacks on the ground and in the
/// air, rolls on landing after a double jump, and strikes what his weapon circle touches.
///
/// Input: a touch that begins on the left half of the screen (exactly half included) or the C key
/// jumps; one on the right half or the V key attacks. Several touches that begin in one frame each act,
/// in index order.
class RunningState : public GrondelController::IState {
 public:
  /// Fury is on in every state but Charging.
  enum class FuryState { Charging = 0, Discharging = 1, BurstSlowDown = 2, Burst = 3 };

  using IState::IState;
  GrondelController::State GetId() const override { return GrondelController::State::Running; }
  void Enter() override;
  /// Input, the recent hit's distance, the timed attack, then the shared cooldowns. Nothing while the
  /// game is paused: the hero's steps run at a time scale of 0 too.
  void FrameStep() override;
  void PhysicsStep() override;
  void OnAttackTrigger(Collider& other) override;
  void OnRollAnimationFinished() override;
  void OnInAir() override;
  void OnLanded() override;

  void UpdateInput();
  /// Brings a pushed hero back to his place (each physics step).
  void HoldPlace();
  void UpdateLastHitDistance();
  void Jump();
  bool CanJump() const;
  /// A jump asked for before the jump skill is bought: the bubble pointing to the tent.
  void AnswerJumpWithoutSkill();
  void RegularJumpActions();
  void RegularJumpActionsWithForce(float jumpForce);
  void DoubleJumpActions();
  /// The jump out of a pit: with the first jump level's force when the jump is not bought.
  void TrapJumpActions();
  void Attack();
  bool CanAttack() const;
  void GroundAttack();
  void JumpAttack();
  void DoubleJumpAttack();
  void DoEnemyAttack(Entity& enemy, bool survivedDeadlyCollision, bool forceAttack);
  void DoObstacleAttack(Entity& obstacle, bool survivedDeadlyCollision);
  void PlayFootstepsSfx();
  void StopFootstepsAndRollSfx();

  // Contacts, lives and pits.
  void OnBodyTrigger(Collider& collider) override;
  void OnSensorEnter(Collider& collider) override;
  void OnSensorStay(Collider& collider) override;
  void OnSensorExit(Collider& collider) override;
  void OnNemesisFleed() override;
  /// True: the hero died of it.
  bool CollisionWithEnemy(Entity& enemy);
  bool CollisionWithObstacle(Entity& obstacle);
  void CollisionWithBonus(Entity& bonus);
  bool CanEnemyBeDestroyedDuringCollision(Entity& enemy);
  /// An enemy's weapon reaches the hero.
  void EnemyTrigger(Collider& collider);
  bool CanExploitEnemyWeapon(Entity& enemy);
  /// The deadly weapon strike of the last physics step is acted on.
  void UpdateWeaponTrigger();
  void TrapTrigger(Collider& collider);
  void ApplyBounceForce(Entity& other);
  float GetDestructionForce() const;
  /// Spends a spare life; false when none is left.
  bool ConsumeLife();
  void StartImmortality();
  void UpdateImmortality();
  void FinishImmortality();
  bool IsImmortal() const { return immortalityProgress > 0.0f; }
  void UpdateLives();
  /// Ends the run from the running state; `finalEnemy`: the nemesis was killed (victory).
  void GameOver(bool finalEnemy);

  /// The figures of the fury in progress, taken when it starts: the run's statistics, or, for a fury that
  /// key B starts without the skill (whose statistics are all 0), those of the skill's first level.
  struct FuryFigures {
    float duration = 0.0f;
    float particlesMultiplier = 0.0f;
    float hitCheckRadius = 0.0f;
    float speedMultiplier = 1.0f;
    float fxRadius = 0.0f;
    float burstSlowDownDuration = 0.0f;
    float burstFxRadius = 0.0f;
    float burstFxDuration = 0.0f;
    float burstFxParticlesMultiplier = 0.0f;
    float burstFxParticlesSize = 1.0f;
  };
  // Fury.
  void ChargeFury(float count);
  void ResetFuryCharge();
  void UpdateFuryCharge();
  void UpdateFury();
  void UpdateFuryDischarge();
  void UpdateFuryBurstSlowDown();
  void UpdateFuryBurst();
  void ActivateFury();
  void ActivateFuryBurstSlowDown();
  void ActivateFuryBurst();
  void DeactivateFury();
  void EnableFurySpeed();
  void SetWorldSpeedMultiplier(float multiplier);
  void ShowFuryProgress();
  void HideFuryProgress();

  bool IsFuryOn() const { return furyState != FuryState::Charging; }
  FuryState GetFuryState() const { return furyState; }
  float GetLastHitDistance() const { return lastHitDistance; }
  void SetLastHitDistance(float distance) { lastHitDistance = distance; }
  int GetLives() const { return lives; }
  int GetInTrapCounter() const { return inTrapCounter; }
  float GetImmortalityProgress() const { return immortalityProgress; }
  bool IsReactingToWeaponTrigger() const { return reactToWeaponTrigger; }
  bool HasFury() const { return hasFury; }
  float GetFuryProgress() const { return furyProgress; }
  float GetEnemiesCountToFury() const { return enemiesCountToFury; }
  const FuryFigures& GetFuryFigures() const { return fury; }

 private:
  FuryState furyState = FuryState::Charging;
  /// Horizontal gap to the farthest target hit recently; counts down with the scrolling world; -1: none.
  float lastHitDistance = -1.0f;
  /// A deadly weapon strike is pending: weapon and body contacts are ignored until it is judged.
  bool reactToWeaponTrigger = false;
  bool godMode = false;
  /// Spare lives, copied from the statistics on entering the state.
  int lives = 0;
  float immortalityProgress = -1.0f;
  float immortalityAlpha1 = 1.0f;
  float immortalityAlpha2 = 0.3f;
  float furyColorsInTime = 1.0f;
  float furyColorsOutTime = 2.0f;
  /// The hero's sprite, kept on entering the state for the immortality blinking.
  Ref<SpriteRenderer> sr;
  /// Trap volumes the hero is inside; only the first entry of an overlapping group is judged.
  int inTrapCounter = 0;
  Ref<Entity> weaponTriggerEnemy;
  bool hasFury = false;
  /// Progress of the current timed fury phase, 0..1, and 1 / its duration.
  float furyProgress = 0.0f;
  float furyProgressSpeed = 0.0f;
  /// Charge still missing, in kills.
  float enemiesCountToFury = 0.0f;

  FuryFigures fury;
  void TakeFuryFigures();
};

}  // namespace grondel
