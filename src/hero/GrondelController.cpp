#include "hero/GrondelController.h"

#include "adversaries/NemesisController.h"
#include "hero/GrondelLinks.h"
#include "hero/GrondelPalette.h"
#include "hero/GrondelTrigger.h"
#include "hero/states/GameOverState.h"
#include "hero/states/GoingForFinalHitState.h"
#include "hero/states/GoingToTentState.h"
#include "hero/states/RunningState.h"
#include "hero/states/SitState.h"
#include "hero/states/SkillsMenuState.h"
#include "hero/states/WaitBeforeGoingForFinalHitState.h"
#include "hero/states/WaitingForFinalHitState.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

GrondelController::GrondelController() = default;
GrondelController::~GrondelController() = default;

namespace {

Animator* AnimatorOf(const Ref<Entity>& entity) { return entity ? entity->GetComponent<Animator>() : nullptr; }

}  // namespace

void GrondelController::Describe(TypeBuilder<GrondelController>& t) {
  t.Field("maximizeStats", &GrondelController::maximizeStats)
      .Field("godMode", &GrondelController::godMode)
      .Field("doubleJumpCooldown", &GrondelController::doubleJumpCooldown)
      .Field("groundCheck", &GrondelController::groundCheck)
      .Field("groundCheckRadius", &GrondelController::groundCheckRadius)
      .Field("groundCheckLayer", &GrondelController::groundCheckLayer)
      .Field("anim", &GrondelController::anim)
      .Field("hitCheckTrigger", &GrondelController::hitCheckTrigger)
      .Field("bodyTrigger", &GrondelController::bodyTrigger)
      .Field("hitCheckEnemyLayer", &GrondelController::hitCheckEnemyLayer)
      .Field("hitCheckObstacleLayer", &GrondelController::hitCheckObstacleLayer)
      .Field("maxVelocityForJumpAttack", &GrondelController::maxVelocityForJumpAttack)
      .Field("finalHitDestructionForce", &GrondelController::finalHitDestructionForce)
      .Field("goingForFinalHitVelocity", &GrondelController::goingForFinalHitVelocity)
      .Field("goingForFinalHitDistance", &GrondelController::goingForFinalHitDistance)
      .Field("successfulHitCooldown", &GrondelController::successfulHitCooldown)
      .Field("failedHitCooldown", &GrondelController::failedHitCooldown)
      .Field("bounceForce", &GrondelController::bounceForce)
      .Field("weaponFxSlot", &GrondelController::weaponFxSlot)
      .Field("weaponFx2Slot", &GrondelController::weaponFx2Slot)
      .Field("dialog", &GrondelController::dialog)
      .Field("livesIcons", &GrondelController::livesIcons)
      .Field("furyProgress", &GrondelController::furyProgress)
      .Field("furyParticles", &GrondelController::furyParticles)
      .Field("furyChargeParticles", &GrondelController::furyChargeParticles)
      .Field("furyChargeParticlesSpeedMod", &GrondelController::furyChargeParticlesSpeedMod)
      .Field("furyChargeParticlesRadius", &GrondelController::furyChargeParticlesRadius)
      .Field("furyChargeParticlesRollRadius", &GrondelController::furyChargeParticlesRollRadius)
      .Field("furyGrondelColor", &GrondelController::furyGrondelColor)
      .Field("furyGrondelColorShare", &GrondelController::furyGrondelColorShare)
      .Field("furyGlobalColor", &GrondelController::furyGlobalColor)
      .Field("furySkyColor", &GrondelController::furySkyColor)
      .Field("furyEnemiesColor", &GrondelController::furyEnemiesColor)
      .Field("furyEnemiesColor2", &GrondelController::furyEnemiesColor2)
      .Field("furyEyes", &GrondelController::furyEyes)
      .Field("groundAttacksSfx", &GrondelController::groundAttacksSfx)
      .Field("jumpSfx", &GrondelController::jumpSfx)
      .Field("noJumpSfx", &GrondelController::noJumpSfx)
      .Field("doubleJumpSfx", &GrondelController::doubleJumpSfx)
      .Field("jumpAttackSfx", &GrondelController::jumpAttackSfx)
      .Field("doubleJumpAttackSfx", &GrondelController::doubleJumpAttackSfx)
      .Field("doubleJumpAttackFinishSfx", &GrondelController::doubleJumpAttackFinishSfx)
      .Field("enemyCollisionSfx", &GrondelController::enemyCollisionSfx)
      .Field("weaponTriggerSfx", &GrondelController::weaponTriggerSfx)
      .Field("obstacleCollisionSfx", &GrondelController::obstacleCollisionSfx)
      .Field("bonusCoinSfx", &GrondelController::bonusCoinSfx)
      .Field("bonusFurySfx", &GrondelController::bonusFurySfx)
      .Field("lifeLostSfx", &GrondelController::lifeLostSfx)
      .Field("footstepsSfx", &GrondelController::footstepsSfx)
      .Field("rollSfx", &GrondelController::rollSfx)
      .Field("winLaughSfx", &GrondelController::winLaughSfx)
      .Field("swordUpSfx", &GrondelController::swordUpSfx)
      .Field("furyStartSfx", &GrondelController::furyStartSfx)
      .Field("furySlowdownSfx", &GrondelController::furySlowdownSfx)
      .Field("furyBurstSfx", &GrondelController::furyBurstSfx)
      .Field("immortalitySfx", &GrondelController::immortalitySfx)
      .Field("stoneHitSfx", &GrondelController::stoneHitSfx);
  t.Operation("OnHitAnimationScream", &GrondelController::OnHitAnimationScream);
  t.Operation("OnHitAnimationFinished", &GrondelController::OnHitAnimationFinished);
  t.Operation("OnRollAnimationFinished", &GrondelController::OnRollAnimationFinished);
  t.Operation("MoveToBasePositionX", &GrondelController::MoveToBasePositionX);
  t.Operation("OnIdle2AnimationFinished", &GrondelController::OnIdle2AnimationFinished);
  t.Operation("AfterGameOver", &GrondelController::AfterGameOver);
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(GrondelController);

// ---- life ----

void GrondelController::OnCreate() {
  instance = this;
  movement.Init();
  anim.Init(GetComponent<Animator>(), AnimatorOf(weaponFxSlot), AnimatorOf(weaponFx2Slot));
  sitState = std::make_unique<SitState>(*this);
  runningState = std::make_unique<RunningState>(*this);
  waitingForFinalHitState = std::make_unique<WaitingForFinalHitState>(*this);
  waitBeforeGoingForFinalHitState = std::make_unique<WaitBeforeGoingForFinalHitState>(*this);
  goingForFinalHitState =
      std::make_unique<GoingForFinalHitState>(*this, goingForFinalHitVelocity, goingForFinalHitDistance);
  gameOverState = std::make_unique<GameOverState>(*this);
  goingToTentState = std::make_unique<GoingToTentState>(*this);
  skillsMenuState = std::make_unique<SkillsMenuState>(*this, anim);
  grondelColor.SetInitialColor(Color::White());
  UpdateStats();
  NemesisController::OnFled.Subscribe(this, &GrondelController::NemesisFled);
}

void GrondelController::OnSetup() {
  movement.Setup();
  dialog.Init();
  palette = GetComponent<GrondelPalette>();
  GrondelPalette* p = palette.Get();
  if (p && GameState::instance && GameData::instance) {
    const SaveData& save = GameState::instance->saveData;
    const GameData& data = *GameData::instance;
    p->SetColors(data.GetCustomization(CustomizationType::Skin, save.skinCustomization));
    p->SetColors(data.GetCustomization(CustomizationType::Hair, save.hairCustomization));
    p->SetColors(data.GetCustomization(CustomizationType::Pants, save.pantsCustomization));
    p->SetColors(data.GetCustomization(CustomizationType::Weapon, save.weaponCustomization));
    p->SetColors(data.GetCustomization(CustomizationType::Jewelry, save.jewelryCustomization));
  }
  if (p) p->SetupBloodMarks();
  // The handlers read the state at the moment of the contact.
  if (auto* weapon = hitCheckTrigger ? hitCheckTrigger->GetComponent<GrondelTrigger>() : nullptr) {
    weapon->SetOnTrigger([this](Collider& c) { state->OnAttackTrigger(c); }, true);
  }
  if (auto* body = bodyTrigger ? bodyTrigger->GetComponent<GrondelTrigger>() : nullptr) {
    body->SetOnTrigger([this](Collider& c) { state->OnBodyTrigger(c); }, false);
  }
  furyFx.Setup();
  if (stateId != State::SkillsMenu) ChangeState(*sitState);
  furyEnemiesColor.r = furyEnemiesColor2.x;
  furyEnemiesColor.g = furyEnemiesColor2.y;
  furyEnemiesColor.b = furyEnemiesColor2.z;
}

void GrondelController::OnDestroy() {
  for (const Ref<Entity>& child : {hitCheckTrigger, bodyTrigger}) {
    if (auto* trigger = child ? child->GetComponent<GrondelTrigger>() : nullptr) trigger->onTrigger.Clear();
  }
  NemesisController::OnFled.Unsubscribe(this);
  if (instance == this) instance = nullptr;
}

void GrondelController::FrameStep() {
  if (state) state->FrameStep();
  if (grondelColor.FrameStep()) ApplyGrondelColor();
}

void GrondelController::PhysicsStep() {
  if (state) state->PhysicsStep();
  movement.HoldGodModeFloor();
}

void GrondelController::LateFrameStep() { movement.CapUpwardVelocity(); }

void GrondelController::OnTriggerEnter(Collider& other) {
  if (state) state->OnSensorEnter(other);
}
void GrondelController::OnTriggerStay(Collider& other) {
  if (state) state->OnSensorStay(other);
}
void GrondelController::OnTriggerExit(Collider& other) {
  if (state) state->OnSensorExit(other);
}

// ---- operations of other components ----

void GrondelController::StartGame() {
  movement.StartRun();
  ChangeState(*runningState);
}

void GrondelController::GoToTent() { ChangeState(*goingToTentState); }

void GrondelController::LeavingMainScene() {
  if (state) state->OnLeavingMainScene();
}

void GrondelController::SkillsMenuMode() { ChangeState(*skillsMenuState); }

void GrondelController::ShowSkill(SkillType skillType) {
  if (state) state->ShowSkill(skillType);
}

void GrondelController::UpdateStats() {
  if (!GameState::instance || !GameData::instance) {
    Log::ErrorOnce("GrondelController.UpdateStats", "GrondelController: the scene has no GameState or GameData ",
                   "before the hero; his statistics stay empty");
    return;
  }
  stats.Init(anim, maximizeStats);
}

void GrondelController::RestartGame() {
  if (state) state->OnRestartGame();
}

void GrondelController::NemesisFled() {
  if (state) state->OnNemesisFleed();
}

void GrondelController::SetGrondelColor(Color color, float time) { grondelColor.SetColor(color, time); }

void GrondelController::ApplyGrondelColor() {
  // The tint eases r, g and b; the alpha belongs to the immortality's blinking, which a fury's colours
  // easing in or out at the same time must not cover.
  if (auto* sr = GetComponent<SpriteRenderer>()) {
    const Color tint = grondelColor.currentColor;
    sr->color = Color{tint.r, tint.g, tint.b, sr->color.a};
  }
}

// ---- animation events ----

void GrondelController::OnHitAnimationScream() { GrondelLinks::PlayVoiceSfx(stoneHitSfx, true); }

void GrondelController::OnHitAnimationFinished() { GrondelLinks::StartRun(); }

void GrondelController::OnRollAnimationFinished() {
  if (state) state->OnRollAnimationFinished();
}

void GrondelController::MoveToBasePositionX() { movement.MoveToBasePositionX(); }

void GrondelController::OnIdle2AnimationFinished() {
  // The after-game-over animation of a lost run ends in the last blow while he still waits for it.
  if (stateId == State::WaitingForFinalHit || stateId == State::GoingForFinalHit) {
    attacks.PerformFinalHit();
    ChangeState(*gameOverState);
  } else {
    anim.Idle();
  }
}

// ---- states ----

void GrondelController::ChangeState(IState& newState) {
  state = &newState;
  stateId = newState.GetId();
  newState.Enter();
}

void GrondelController::GameOver() { ChangeState(*gameOverState); }

void GrondelController::WaitForFinalHit(Entity* enemy) {
  finalHitEnemy = enemy;
  ChangeState(*waitingForFinalHitState);
}

void GrondelController::WaitBeforeGoingForFinalHit(Entity* enemy) {
  finalHitEnemy = enemy;
  ChangeState(*waitBeforeGoingForFinalHitState);
}

void GrondelController::GoForFinalHit(Entity* enemy) {
  finalHitEnemy = enemy;
  ChangeState(*goingForFinalHitState);
}

void GrondelController::CommonUpdate() {
  dialog.FrameStep();
  const float dt = Time::DeltaTime();
  movement.UpdateDoubleJumpCooldown(dt);
  attacks.UpdateHitCooldown(dt);
}

void GrondelController::CheckGround() {
  if (stateId == State::SkillsMenu) return;
  const bool wasGrounded = movement.IsGrounded();
  const bool grounded = movement.ProbeGround(hitCheckResults);
  // An attack keeps its own "Ground" (air attacks set it to true in the air); the fury does not.
  const bool attackHoldsGround = attacks.IsAttacking() && attacks.GetAttackState() != AttackState::Fury;
  if (!attackHoldsGround && stateId != State::WaitingForFinalHit && stateId != State::GoingForFinalHit) {
    anim.SetGround(grounded);
  }
  // The dive lands before the landing is judged, so landing from an air attack never rolls.
  if (grounded && attacks.IsJumpAttack()) attacks.FinishJumpAttack();
  if (wasGrounded && !grounded) {
    if (state) state->OnInAir();
  } else if (!wasGrounded && grounded) {
    if (stateId == State::Running && stats.rollsCount >= 1 && movement.IsDoubleJump()) {
      attacks.Roll();
    } else if (state) {
      state->OnLanded();
    }
  }
  movement.UpdateJumpPhase();
}

bool GrondelController::ConsumeSkipInputFrame() {
  if (!skipInputFrame) return false;
  skipInputFrame = false;
  return true;
}

GrondelPalette* GrondelController::GetPalette() const { return palette.Get(); }

// ---- the end of a run ----

void GrondelController::CommonGameOver(bool withAfterGameOverAnimation) {
  if (commonGameOverCalled) return;
  // Set first: nothing below may start the end of the run a second time.
  commonGameOverCalled = true;
  furyFx.StopFuryChargeParticles();
  furyFx.ResetFuryChargeParticlesHorizontalVelocity();
  furyFx.StopFuryFx();
  // An attack that had hit nothing still shows the missed-hit bubble.
  attacks.StopAttackMode();
  GrondelLinks::OnGameOver(finalEnemyKilled);
  anim.SetIdle(true);
  // In the air the jump's pose lands in the idle pose instead ("Idle" is on).
  if (!anim.IsJumping()) anim.GameOver();
  if (withAfterGameOverAnimation) Invoke("AfterGameOver", anim.afterGameOverAnimationDelay);
}

void GrondelController::AfterGameOver() {
  if (finalEnemyKilled) {
    anim.End();
  } else {
    anim.AfterGameOver();
  }
}

void GrondelController::CancelAfterGameOverAnimation() { CancelInvoke("AfterGameOver"); }

void GrondelController::DestoyProjectileOnBodyTrigger(Collider& collider) {
  if (!collider.IsEnabled() || !collider.GetEntity().CompareTag("Enemy")) return;
  GrondelLinks::BreakProjectile(collider.GetEntity(), GetEntity().Position().XY());
}

}  // namespace grondel
