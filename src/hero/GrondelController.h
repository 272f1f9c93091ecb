#pragma once

#include <array>
#include <memory>
#include <vector>

#include "effects/FuryEyes.h"
#include "world/FollowingColor.h"
#include "hero/GrondelAnim.h"
#include "hero/GrondelAttacks.h"
#include "hero/GrondelDialog.h"
#include "hero/GrondelFury.h"
#include "hero/GrondelFuryFx.h"
#include "hero/GrondelLives.h"
#include "hero/GrondelMovement.h"
#include "hero/GrondelStats.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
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
/// The controller holds his designer fields, his animation facade (`anim`), statistics (`stats`) and
/// speech bubble (`dialog`), and owns his parts, each with its own run-time state: his movement
/// (GrondelMovement), his attacks (GrondelAttacks), his fury (GrondelFury) with its particle effects
/// (GrondelFuryFx), and his lives and immortality (GrondelLives). It runs a machine of eight state
/// objects: every platform call (steps, contacts, animation events) goes to the current state, which
/// works through the parts. What the states share lives here: the ground check and what follows from
/// it, the cooldowns' step, the end-of-run work, god mode's floor, the easing tint.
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
  using AttackState = GrondelAttacks::AttackState;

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

  static constexpr int HIT_CHECK_RESULTS = GrondelAttacks::HIT_CHECK_RESULTS;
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

  // --- the state machine ----------------------------------------------------------------------------

  void GameOver();
  void WaitForFinalHit(Entity* enemy);
  void WaitBeforeGoingForFinalHit(Entity* enemy);
  void GoForFinalHit(Entity* enemy);
  /// Whether the run ends in victory (the nemesis killed), as the end-of-run work reports it.
  void SetFinalEnemyKilled(bool killed) { finalEnemyKilled = killed; }
  /// Dialog timing, the double-jump cooldown and the attack cooldown.
  void CommonUpdate();
  /// The ground probe and what follows from it: "Ground", the dive's landing, the landing roll or
  /// OnLanded, OnInAir, the end of the early jump phase.
  void CheckGround();
  void UpdateJumpAnimation() { movement.UpdateJumpAnimation(); }
  /// True once: the input of this frame step is to be ignored (SkipInputFrame was called).
  bool ConsumeSkipInputFrame();

  // --- the end of a run ------------------------------------------------------------------------------

  /// The end-of-run work, once per hero life, from the Enter of whichever end state comes first: the fury
  /// effects stop, the attack ends, GameController.OnGameOver(finalEnemyKilled), the game-over animation,
  /// and with `withAfterGameOverAnimation` the after-game-over animation scheduled after its delay.
  void CommonGameOver(bool withAfterGameOverAnimation);
  /// Scheduled by name: the end animation after a victory, the after-game-over animation otherwise.
  void AfterGameOver();
  void CancelAfterGameOverAnimation();
  /// A projectile that reaches the hero after the run ended breaks on him.
  void DestoyProjectileOnBodyTrigger(Collider& collider);
  bool IsCommonGameOverCalled() const { return commonGameOverCalled; }

  // --- the parts -------------------------------------------------------------------------------------

  GrondelMovement& GetMovement() { return movement; }
  const GrondelMovement& GetMovement() const { return movement; }
  GrondelAttacks& GetAttacks() { return attacks; }
  const GrondelAttacks& GetAttacks() const { return attacks; }
  GrondelFury& GetFury() { return fury; }
  const GrondelFury& GetFury() const { return fury; }
  GrondelFuryFx& GetFuryFx() { return furyFx; }
  GrondelLives& GetLives() { return lives; }
  const GrondelLives& GetLives() const { return lives; }

  // What the game, the automatic player, the menus and the tent's state ask of the parts.
  AttackState GetAttackState() const { return attacks.GetAttackState(); }
  bool IsTargetHitDuringAttack() const { return attacks.IsTargetHitDuringAttack(); }
  void StartContinuousAttackMode(AttackState attack, float attackRadius) {
    attacks.StartContinuousAttackMode(attack, attackRadius);
  }
  void AfterJumpAttacks(float attackForce) { attacks.AfterJumpAttacks(attackForce); }
  bool IsGrounded() const { return movement.IsGrounded(); }
  bool IsDoubleJumpAllowed() const { return movement.IsDoubleJumpAllowed(); }
  float GetBasePositionX() const { return movement.GetBasePositionX(); }
  Rigidbody* GetRigidbody() const { return movement.GetRigidbody(); }
  void StartFuryFx() { furyFx.StartFuryFx(); }
  void SetFuryFxSizeCurve(float startSize, float endSize) { furyFx.SetFuryFxSizeCurve(startSize, endSize); }
  void UpdateFuryFxParticlesEmissionRate(float rate) { furyFx.UpdateFuryFxParticlesEmissionRate(rate); }
  void UpdateFuryFxProperties(float radius, float size) { furyFx.UpdateFuryFxProperties(radius, size); }
  void StopFuryFx() { furyFx.StopFuryFx(); }

  // --- what the states and tests read ----------------------------------------------------------------

  State GetStateId() const { return stateId; }
  IState* GetState() const { return state; }
  const GrondelStats& GetStats() const { return stats; }
  GrondelStats& GetStats() { return stats; }
  GrondelPalette* GetPalette() const;
  bool IsSkipInputFrame() const { return skipInputFrame; }
  Entity* GetFinalHitEnemy() const { return finalHitEnemy.Get(); }
  bool IsFinalEnemyKilled() const { return finalEnemyKilled; }
  const FollowingColor& GetGrondelColor() const { return grondelColor; }
  RunningState& GetRunningState() const { return *runningState; }
  SkillsMenuState& GetSkillsMenuState() const { return *skillsMenuState; }

 private:
  void ChangeState(IState& newState);
  void ApplyGrondelColor();

  GrondelStats stats;
  /// Results of the ground probes; at most this many hits are seen.
  std::array<Collider*, HIT_CHECK_RESULTS> hitCheckResults{};
  GrondelMovement movement{*this};
  GrondelAttacks attacks{*this};
  GrondelFury fury{*this};
  GrondelFuryFx furyFx{*this};
  GrondelLives lives{*this};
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
  Ref<Entity> finalHitEnemy;
  Ref<GrondelPalette> palette;
  FollowingColor grondelColor;
  bool commonGameOverCalled = false;
  bool finalEnemyKilled = false;
  bool skipInputFrame = false;
};

}  // namespace grondel
