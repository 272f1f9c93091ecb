#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "effects/FuryEyes.h"
#include "world/FollowingColor.h"
#include "hero/GrondelAnim.h"
#include "hero/GrondelDialog.h"
#include "hero/GrondelStats.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/particles/Particle.h"
#include "progress/SkillType.h"

namespace grondel {

class AudioClip;
class Collider;
class Entity;
class GrondelPalette;
class ParticleSystem;
class Rigidbody;
class Slider;
class SitState;
class RunningState;
class WaitingForFinalHitState;
class WaitBeforeGoingForFinalHitState;
class GoingForFinalHitState;
class GameOverState;
class GoingToTentState;
class SkillsMenuState;

/// The hero. One lives in the main scene and one in each menu scene, where he only shows his skills.
/// The controller owns his rigid body, animation facade (`anim`), statistics (`stats`), speech bubble
/// (`dialog`) and the two trigger relays on his children (the weapon circle and the body), and runs a
/// machine of eight state objects: every platform call (steps, contacts, animation events) goes to the
/// current state. What the states share lives here: the ground check, the jump and attack bookkeeping,
/// the cooldowns, god mode, horizontal movement, distances and the easing tint.
///
/// Life: created in `Sit` with no state object; its set-up enters the sit state unless a menu has already
/// called SkillsMenuMode. StartGame is the only way into `Running`.
///
/// Needs GameState::instance and GameData::instance at creation (the scene creates the game controller,
/// which clones them, before the hero), and at set-up `groundCheck`, both trigger children with their
/// GrondelTrigger, and a GrondelPalette on the hero's entity.
class GrondelController : public Component {
  GRONDEL_COMPONENT(GrondelController)
 public:
  enum class State {
    Sit = 0,
    Running = 1,
    WaitingForFinalHit = 2,
    WaitBeforeGoingForFinalHit = 3,
    GoingForFinalHit = 4,
    GameOver = 5,
    GoingToTent = 6,
    SkillsMenu = 7,
  };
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

  /// One state of the hero. Every operation but GetId does nothing unless the state overrides it.
  /// There is no exit call: a state's Enter sets what it needs.
  class IState {
   public:
    explicit IState(GrondelController& owner) : controller(owner) {}
    virtual ~IState() = default;
    virtual State GetId() const = 0;
    virtual void Enter() {}
    virtual void FrameStep() {}
    virtual void PhysicsStep() {}
    /// A solid, enabled collider is inside the weapon circle (on entry and every physics step after).
    virtual void OnAttackTrigger(Collider&) {}
    /// A solid, enabled collider entered the body trigger.
    virtual void OnBodyTrigger(Collider&) {}
    /// Contacts of the hero entity's own colliders, unfiltered (triggers included).
    virtual void OnSensorEnter(Collider&) {}
    virtual void OnSensorStay(Collider&) {}
    virtual void OnSensorExit(Collider&) {}
    virtual void ShowSkill(SkillType) {}
    virtual void OnRollAnimationFinished() {}
    virtual void OnRestartGame() {}
    virtual void OnNemesisFleed() {}
    virtual void OnInAir() {}
    virtual void OnLanded() {}
    virtual void OnLeavingMainScene() {}

   protected:
    GrondelController& controller;
  };

  /// The hero of the current scene; null when none lives.
  static inline GrondelController* instance = nullptr;

  static constexpr int HIT_CHECK_RESULTS = 10;
  /// Upward speed above which the late frame step cuts the hero's vertical speed.
  static constexpr float MAX_UPWARD_VELOCITY = 100.0f;

  // --- designer fields -------------------------------------------------------------------------------

  /// Raise every skill level of the save record to its maximum (a development switch).
  bool maximizeStats = false;
  /// Never falls below his run height, destroys everything and survives every collision.
  bool godMode = false;
  /// Seconds after a jump before a double jump is allowed.
  float doubleJumpCooldown = 0.3f;
  /// The point at which the ground is probed, and the probe's radius and layers.
  Ref<Entity> groundCheck;
  float groundCheckRadius = 5.0f;
  LayerMask groundCheckLayer;
  GrondelAnim anim;
  /// The weapon circle: a trigger circle with a GrondelTrigger, active only during attacks.
  Ref<Entity> hitCheckTrigger;
  /// The body trigger with its GrondelTrigger.
  Ref<Entity> bodyTrigger;
  /// Layers of the final hit's circle queries.
  LayerMask hitCheckEnemyLayer;
  LayerMask hitCheckObstacleLayer;
  /// No attack while rising faster than this after a single jump.
  float maxVelocityForJumpAttack = 50.0f;
  /// Destruction force of the final hit.
  float finalHitDestructionForce = 100.0f;
  float goingForFinalHitVelocity = 20.0f;
  float goingForFinalHitDistance = 5.0f;
  /// Attack cooldowns, seconds: after an attack that hit something, and after one that hit nothing.
  float successfulHitCooldown = 0.1f;
  float failedHitCooldown = 0.4f;
  float bounceForce = 1000.0f;
  /// Children carrying the two weapon-effect state machines.
  Ref<Entity> weaponFxSlot;
  Ref<Entity> weaponFx2Slot;
  GrondelDialog dialog;
  /// One image per spare life.
  std::vector<Ref<Entity>> livesIcons;
  Ref<Slider> furyProgress;
  Ref<ParticleSystem> furyParticles;
  Ref<ParticleSystem> furyChargeParticles;
  float furyChargeParticlesSpeedMod = 0.5f;
  float furyChargeParticlesRadius = 8.0f;
  float furyChargeParticlesRollRadius = 4.0f;
  Color furyGrondelColor{1.0f, 0.0f, 0.0f, 1.0f};
  /// How much of `furyGrondelColor` his sprite takes in the fury (1: all of it); with less he stays red
  /// but keeps his shading and a hint of his own colours.
  float furyGrondelColorShare = 1.0f;
  /// His sprite's colour in the fury: `furyGrondelColor` at its share.
  Color FuryGrondelTint() const { return Color::Lerp(Color::White(), furyGrondelColor, furyGrondelColorShare); }
  Color furyGlobalColor{0.8f, 0.0f, 0.0f, 1.0f};
  Color furySkyColor{1.0f, 0.0f, 0.0f, 1.0f};
  /// Its r, g, b are replaced at set-up by furyEnemiesColor2, which may exceed 1.
  Color furyEnemiesColor{1.5f, 0.0f, 0.0f, 1.0f};
  Vec3 furyEnemiesColor2{1.5f, 0.0f, 0.0f};
  /// The eyes in the sky during fury; optional.
  Ref<FuryEyes> furyEyes;
  /// One of them is played at random per ground attack.
  std::vector<AudioClip*> groundAttacksSfx;
  AudioClip* jumpSfx = nullptr;
  /// A jump asked for before the jump skill is bought (with the bubble pointing to the tent).
  AudioClip* noJumpSfx = nullptr;
  AudioClip* doubleJumpSfx = nullptr;
  AudioClip* jumpAttackSfx = nullptr;
  AudioClip* doubleJumpAttackSfx = nullptr;
  AudioClip* doubleJumpAttackFinishSfx = nullptr;
  AudioClip* enemyCollisionSfx = nullptr;
  AudioClip* weaponTriggerSfx = nullptr;
  AudioClip* obstacleCollisionSfx = nullptr;
  AudioClip* bonusCoinSfx = nullptr;
  AudioClip* bonusFurySfx = nullptr;
  AudioClip* lifeLostSfx = nullptr;
  AudioClip* footstepsSfx = nullptr;
  AudioClip* rollSfx = nullptr;
  AudioClip* winLaughSfx = nullptr;
  AudioClip* swordUpSfx = nullptr;
  AudioClip* furyStartSfx = nullptr;
  AudioClip* furySlowdownSfx = nullptr;
  AudioClip* furyBurstSfx = nullptr;
  AudioClip* immortalitySfx = nullptr;
  AudioClip* stoneHitSfx = nullptr;

  GrondelController();
  ~GrondelController() override;

  void OnCreate() override;
  void OnSetup() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void LateFrameStep() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // --- called by other components --------------------------------------------------------------------

  /// The run starts: `basePositionY` := his height now; enters the running state.
  void StartGame();
  /// Walks off to the tent (main menu's skills and info buttons).
  void GoToTent();
  /// The main scene is about to be left for a menu scene.
  void LeavingMainScene();
  /// Switches to the skills-menu showcase; may come before his set-up, and he then stays in it.
  void SkillsMenuMode();
  void ShowSkill(SkillType skillType);
  /// Recomputes the statistics from the save record (after a purchase).
  void UpdateStats();
  void RestartGame();
  void NemesisFled();
  /// The input of the next frame step is ignored (the touch that ends a pause).
  void SkipInputFrame() { skipInputFrame = true; }
  /// Eases the hero's tint to `color` over `time` seconds.
  void SetGrondelColor(Color color, float time);

  // --- animation events ------------------------------------------------------------------------------

  void OnHitAnimationScream();
  void OnHitAnimationFinished();
  void OnRollAnimationFinished();
  /// Back to his x of the scene start, with no sideways speed; the run animation calls it at each pass.
  void MoveToBasePositionX();
  void OnIdle2AnimationFinished();

  // --- shared mechanics of the states ----------------------------------------------------------------

  void ChangeState(IState& newState);
  void GameOver();
  void WaitForFinalHit(Entity* enemy);
  void WaitBeforeGoingForFinalHit(Entity* enemy);
  void GoForFinalHit(Entity* enemy);
  /// Dialog timing, the double-jump cooldown and the attack cooldown.
  void CommonUpdate();
  /// The ground probe and what follows from it: "Ground", the dive's landing, the landing roll or
  /// OnLanded, OnInAir, the end of the early jump phase.
  void CheckGround();
  void UpdateJumpAnimation();
  void Flip();
  void MoveToPositionX(float x);
  void SetHorizontalVelocity(float vx);
  void ResetVerticalVelocity();
  /// Gap between the two colliders' boxes along x: positive when the other lies to the right with a gap,
  /// negative when to the left with a gap, of the opposite sign when they overlap.
  float GetHorizontalSignedDistanceTo(const Entity& other) const;
  float GetHorizontalAbsoluteDistanceTo(const Entity& other) const;
  bool IsMovingHorizontally() const;
  bool IsMovingVertically() const;
  bool IsMoving() const;
  bool IsAttacking() const;
  bool IsJumping() const;
  bool IsGroundAttack() const;
  bool IsAirAttack() const;
  /// 1, 2, 3 give GroundAttack2..4; every other index GroundAttack1.
  static AttackState GetGroundAttackForIndex(int index);

  // Attacks.
  /// A timed attack: the weapon circle of that radius is on for `attackDuration` seconds.
  void StartAttackMode(AttackState attack, float attackRadius, float attackDuration);
  /// An attack that lasts until StopAttackMode.
  void StartContinuousAttackMode(AttackState attack, float attackRadius);
  /// Counts a timed attack down and ends it.
  void UpdateAttack();
  /// Ends the attack in progress: the weapon circle goes off, and the cooldown follows from whether it
  /// hit (a miss also shows the missed-hit bubble).
  void StopAttackMode();
  /// The dive of an air attack.
  void AfterJumpAttacks(float attackForce);
  /// The dive has landed: the attack turns into a timed one of the after-landing duration.
  void FinishJumpAttack();
  bool CanRoll() const;
  void Roll();
  void PlayRollSfx();
  void CommonRollAnimationFinished();
  /// Hits an enemy the way the attack in progress may; false when it refuses this kind of attack.
  bool EnemyHit(Entity& enemy, bool groundAttack, bool finalHit, bool notifyGameController, bool forceAttack);
  bool ObstacleHit(Entity& obstacle, bool finalHit, bool notifyGameController);
  /// God mode, an unstoppable ground attack, or the fury.
  bool CanDestructNonDestructable() const;
  float GetDestructionForce() const;
  void SetFuryChargeParticlesRadius(float radius);

  // Lives.
  /// Icon i of `livesIcons` shows exactly when i < lives.
  void SetLivesDisplay(int lives);

  // The fury's particle effects. Each does nothing without its particle system, except
  // UpdateFuryChargeParticlesVelocity, which expects the charge particles whenever the world speed changes.
  void StartFuryFx();
  void SetFuryFxSizeCurve(float startSize, float endSize);
  void DisableFuryFxSizeCurve();
  void UpdateFuryFxParticlesEmissionRate(float rate);
  void UpdateFuryFxProperties(float radius, float size);
  void StopFuryFx();
  void UpdateFuryFxParticlesForce();
  void StartFuryChargeParticles();
  void StopFuryChargeParticles();
  void UpdateFuryChargeParticlesVelocity();
  void ResetFuryChargeParticlesHorizontalVelocity();
  void SetFuryChargeParticlesIntensity(float intensity);

  // The end of a run.
  /// The end-of-run work, once per hero life, from the Enter of whichever end state comes first: the fury
  /// effects stop, the attack ends, GameController.OnGameOver(finalEnemyKilled), the game-over animation,
  /// and with `withAfterGameOverAnimation` the after-game-over animation scheduled after its delay.
  void CommonGameOver(bool withAfterGameOverAnimation);
  /// Scheduled by name: the end animation after a victory, the after-game-over animation otherwise.
  void AfterGameOver();
  void CancelAfterGameOverAnimation();
  /// The last, enlarged blow: a ground attack when grounded, a double-jump attack in the air.
  void PerformFinalHit();
  void FinalGroundAttack(float hitCheckRadiusMultiplier);
  void FinalDoubleJumpAttack(float hitCheckRadiusMultiplier);
  /// Breaks every enemy and obstacle within `radius` of the weapon; true when any target was found.
  bool CheckFinalHit(bool groundAttack, float radius);
  /// A projectile that reaches the hero after the run ended breaks on him.
  void DestoyProjectileOnBodyTrigger(Collider& collider);
  /// On the ground, the horizontal slide of a hero thrown back at the end of the run dies out at
  /// END_OF_RUN_GROUND_SLOWING: his body has no friction (the scrolling ground must never drag him), so
  /// on the stopped world he would otherwise slide on for good, off the screen and out of reach.
  void SlowDownOnTheGround();
  /// World units per second squared.
  static constexpr float END_OF_RUN_GROUND_SLOWING = 50.0f;
  bool IsCommonGameOverCalled() const { return commonGameOverCalled; }

  // --- what the states and tests read ----------------------------------------------------------------

  State GetStateId() const { return stateId; }
  IState* GetState() const { return state; }
  AttackState GetAttackState() const { return attackState; }
  const GrondelStats& GetStats() const { return stats; }
  GrondelStats& GetStats() { return stats; }
  Rigidbody* GetRigidbody() const;
  GrondelPalette* GetPalette() const;
  bool IsGrounded() const { return grounded; }
  bool IsEarlyJumpPhase() const { return earlyJumpPhase; }
  bool IsDoubleJumpAllowed() const { return doubleJumpAllowed; }
  bool IsDoubleJump() const { return doubleJump; }
  bool IsJumpAttack() const { return jumpAttack; }
  bool IsDoubleJumpAttack() const { return doubleJumpAttack; }
  bool IsTargetHitDuringAttack() const { return targetHitDuringAttack; }
  bool IsSkipInputFrame() const { return skipInputFrame; }
  float GetDoubleJumpCooldownProgress() const { return doubleJumpCooldownProgress; }
  float GetHitCooldownProgress() const { return hitCooldownProgress; }
  float GetRemainingAttackDuration() const { return remainingAttackDuration; }
  bool IsUsingAttackDuration() const { return useAttackDuration; }
  int GetRemainingRollsCount() const { return remainingRollsCount; }
  float GetBasePositionX() const { return basePositionX; }
  float GetBasePositionY() const { return basePositionY; }
  Entity* GetFinalHitEnemy() const { return finalHitEnemy.Get(); }
  bool IsFinalEnemyKilled() const { return finalEnemyKilled; }
  const FollowingColor& GetGrondelColor() const { return grondelColor; }
  RunningState& GetRunningState() const { return *runningState; }
  SkillsMenuState& GetSkillsMenuState() const { return *skillsMenuState; }

 private:
  friend class SitState;
  friend class RunningState;
  friend class WaitingForFinalHitState;
  friend class WaitBeforeGoingForFinalHitState;
  friend class GoingForFinalHitState;
  friend class GameOverState;
  friend class GoingToTentState;
  friend class SkillsMenuState;

  void ApplyGrondelColor();
  void AllocateFuryChargeParticlesBuffer();
  /// The first solid collider of an entity (its body), else its first collider.
  static const Collider* BodyColliderOf(const Entity& entity);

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
  /// An air attack is diving.
  bool jumpAttack = false;
  bool doubleJumpAttack = false;
  bool targetHitDuringAttack = false;
  State stateId = State::Sit;
  IState* state = nullptr;
  std::unique_ptr<SitState> sitState;
  std::unique_ptr<RunningState> runningState;
  std::unique_ptr<WaitingForFinalHitState> waitingForFinalHitState;
  std::unique_ptr<WaitBeforeGoingForFinalHitState> waitBeforeGoingForFinalHitState;
  std::unique_ptr<GoingForFinalHitState> goingForFinalHitState;
  std::unique_ptr<GameOverState> gameOverState;
  std::unique_ptr<GoingToTentState> goingToTentState;
  std::unique_ptr<SkillsMenuState> skillsMenuState;
  AttackState attackState = AttackState::None;
  bool useAttackDuration = false;
  float remainingAttackDuration = 0.0f;
  Ref<Entity> finalHitEnemy;
  /// Results of the hero's circle queries; at most this many hits are seen.
  std::array<Collider*, HIT_CHECK_RESULTS> hitCheckResults{};
  float hitCooldownProgress = 0.0f;
  int remainingRollsCount = 0;
  GrondelStats stats;
  /// Sized once at set-up to the charge particles' maximum count.
  std::vector<Particle> furyChargeParticlesBuffer;
  Ref<GrondelPalette> palette;
  FollowingColor grondelColor;
  bool commonGameOverCalled = false;
  bool finalEnemyKilled = false;
  bool skipInputFrame = false;
};

}  // namespace grondel
