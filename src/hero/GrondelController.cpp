#include "hero/GrondelController.h"

#include <cmath>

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
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {


GrondelController::GrondelController() = default;
// Defined here, where the headers of the state classes are included, because deleting the state
// objects needs their complete types.
GrondelController::~GrondelController() = default;

namespace {

// Gives null for an empty slot as well as for an entity without an animator, so a hero without
// weapon effects still works.
Animator* AnimatorOf(const Ref<Entity>& entity) { return entity ? entity->GetComponent<Animator>() : nullptr; }

}  // namespace

// ---- life ----

void GrondelController::OnCreate() {
  instance = this;
  rb = GetComponent<Rigidbody>();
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
  basePositionX = GetEntity().Position().x;
  dialog.Init();
  palette = GetComponent<GrondelPalette>();
  GrondelPalette* p = palette.Get();
  // The saved looks need both the save and the catalogue. If either is absent the palette keeps
  // its colours, but the blood marks below are still set up.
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
  AllocateFuryChargeParticlesBuffer();
  // A SkillsMenuMode call made before setup keeps its state. Otherwise the hero sits, and from
  // here on the trigger handlers above have a state to call.
  if (stateId != State::SkillsMenu) ChangeState(*sitState);
  // Only the three colour channels are taken over; the alpha of furyEnemiesColor stays as it was.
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
  // The tint is applied only in steps in which the easing may have changed it, not in every frame.
  if (grondelColor.FrameStep()) ApplyGrondelColor();
}

void GrondelController::PhysicsStep() {
  if (state) state->PhysicsStep();
  // God mode's floor; the lowest float before the run starts, so nothing holds him then.
  Entity& e = GetEntity();
  if (godMode && e.Position().y < basePositionY) {
    const Vec3 p = e.Position();
    e.SetPosition(Vec3{p.x, basePositionY, p.z});
    // Lifting him is not enough: with his falling speed kept he would sink below the floor again
    // in the next step. The sideways speed is preserved.
    if (Rigidbody* body = rb.Get()) body->SetVelocity({body->Velocity().x, 0.0f});
  }
}

void GrondelController::LateFrameStep() {
  if (Rigidbody* body = rb.Get()) {
    const Vec2 v = body->Velocity();
    // Limits only the rise; a fall may be as fast as physics makes it.
    if (v.y > MAX_UPWARD_VELOCITY) body->SetVelocity({v.x, MAX_UPWARD_VELOCITY});
  }
}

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
  // Taken before the running state is entered, so the god-mode floor is the height at which he
  // stood when the run began.
  basePositionY = GetEntity().Position().y;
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

// ---- animation events ----

void GrondelController::OnHitAnimationScream() { GrondelLinks::PlayVoiceSfx(stoneHitSfx, true); }

void GrondelController::OnHitAnimationFinished() { GrondelLinks::StartRun(); }

void GrondelController::OnRollAnimationFinished() {
  if (state) state->OnRollAnimationFinished();
}

void GrondelController::MoveToBasePositionX() {
  MoveToPositionX(basePositionX);
  // He runs on the spot while the world moves: a push from an enemy or an obstacle leaves no drift (his
  // body has no friction on the ground, so a sideways speed would otherwise last for ever).
  SetHorizontalVelocity(0.0f);
}

void GrondelController::OnIdle2AnimationFinished() {
  // The after-game-over animation of a lost run ends in the last blow while he still waits for it.
  if (stateId == State::WaitingForFinalHit || stateId == State::GoingForFinalHit) {
    // The blow comes first, while the waiting state is still current; entering the game-over state
    // follows at once.
    PerformFinalHit();
    ChangeState(*gameOverState);
  } else {
    anim.Idle();
  }
}

// ---- states ----

void GrondelController::ChangeState(IState& newState) {
  // Both fields are set before Enter, so code called from there already sees the new state.
  // Nothing is written after Enter, so a further ChangeState made inside it stays in force. The
  // old state gets no call on leaving.
  state = &newState;
  stateId = newState.GetId();
  newState.Enter();
}

void GrondelController::GameOver() { ChangeState(*gameOverState); }

void GrondelController::WaitForFinalHit(Entity* enemy) {
  // Stored before the change, because ChangeState runs Enter immediately and the state may need
  // its target there. The two methods below keep the same order.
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
  // Cooldowns stop at or slightly below 0: 0.01 left in a frame of 0.02 seconds ends at -0.01, and
  // the test then leaves it alone.
  if (doubleJumpCooldownProgress > 0.0f) doubleJumpCooldownProgress -= dt;
  if (hitCooldownProgress > 0.0f) {
    hitCooldownProgress -= dt;
    // Reached only in the one step in which the cooldown runs out, and it closes no dialog other
    // than the missed-hit one.
    if (hitCooldownProgress <= 0.0f && dialog.IsMissedHit()) dialog.Hide();
  }
}

// Probes the ground and acts on the change since the last call. The order matters: the animation
// parameter first, then the end of a dive, then take-off or landing, and last the renewal of the
// double jump.
void GrondelController::CheckGround() {
  if (stateId == State::SkillsMenu) return;
  const bool wasGrounded = grounded;
  // Without a groundCheck entity the hero's own position serves as the probe.
  const Vec2 probe = groundCheck ? groundCheck->Position().XY() : GetEntity().Position().XY();
  grounded = PhysicsWorld::Get().OverlapCircle(probe, groundCheckRadius, groundCheckLayer, hitCheckResults) > 0;
  // An attack keeps its own "Ground" (air attacks set it to true in the air); the fury does not.
  const bool attackHoldsGround = IsAttacking() && attackState != AttackState::Fury;
  if (!attackHoldsGround && stateId != State::WaitingForFinalHit && stateId != State::GoingForFinalHit) {
    anim.SetGround(grounded);
  }
  // The dive lands before the landing is judged, so landing from an air attack never rolls.
  if (grounded && jumpAttack) FinishJumpAttack();
  if (wasGrounded && !grounded) {
    if (state) state->OnInAir();
  } else if (!wasGrounded && grounded) {
    // Landing from a double jump becomes a roll once the skill is owned, and OnLanded is then not
    // called from here. This relies on doubleJump still holding its value from the flight, as it
    // is cleared only further down.
    if (stateId == State::Running && stats.rollsCount >= 1 && doubleJump) {
      Roll();
    } else if (state) {
      state->OnLanded();
    }
  }
  // Right after take-off the probe can still touch the ground. While the early phase lasts, that
  // contact does not renew the double jump; the first check in the air ends the phase, and the
  // next check on the ground renews it.
  if (earlyJumpPhase) {
    if (!grounded) earlyJumpPhase = false;
  } else if (grounded) {
    doubleJumpAllowed = true;
    doubleJump = false;
  }
}

void GrondelController::UpdateJumpAnimation() {
  if (const Rigidbody* body = rb.Get()) anim.SetVerticalSpeed(body->Velocity().y);
}

// ---- movement and distances ----

void GrondelController::Flip() {
  // Mirrors him by the sign of the x scale, so a second call restores the first direction.
  Vec3 s = GetEntity().LocalScale();
  s.x = -s.x;
  GetEntity().SetLocalScale(s);
}

void GrondelController::MoveToPositionX(float x) {
  const Vec3 p = GetEntity().Position();
  GetEntity().SetPosition(Vec3{x, p.y, p.z});
}

void GrondelController::SetHorizontalVelocity(float vx) {
  // The vertical speed is carried over, so changing the run speed in mid-air does not disturb a
  // jump or fall.
  if (Rigidbody* body = rb.Get()) body->SetVelocity({vx, body->Velocity().y});
}

void GrondelController::ResetVerticalVelocity() {
  if (Rigidbody* body = rb.Get()) body->SetVelocity({body->Velocity().x, 0.0f});
}

// Prefers the first solid collider in component order and falls back to the first trigger; null
// means that the entity has no collider.
const Collider* GrondelController::BodyColliderOf(const Entity& entity) {
  const Collider* first = nullptr;
  for (const auto& c : entity.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider) continue;
    if (!collider->IsTrigger()) return collider;
    if (!first) first = collider;
  }
  return first;
}

float GrondelController::GetHorizontalSignedDistanceTo(const Entity& other) const {
  const Collider* mine = BodyColliderOf(GetEntity());
  const Collider* theirs = BodyColliderOf(other);
  // Without a collider on either side the distance is measured between the positions instead of
  // the edges.
  if (!mine || !theirs) return other.Position().x - GetEntity().Position().x;
  const Aabb a = mine->GetBounds();
  const Aabb b = theirs->GetBounds();
  // Gap between the facing edges, positive to the right. With the hero from 0 to 2, an enemy from
  // 5 to 6 gives 3 and one from -6 to -5 gives -5. An overlap turns the sign: an enemy from 1.5 to
  // 4 gives -0.5.
  return a.Center().x < b.Center().x ? b.min.x - a.max.x : b.max.x - a.min.x;
}

float GrondelController::GetHorizontalAbsoluteDistanceTo(const Entity& other) const {
  // For overlapping bodies this is the depth of the overlap, not 0: the -0.5 above becomes 0.5.
  return std::fabs(GetHorizontalSignedDistanceTo(other));
}

Rigidbody* GrondelController::GetRigidbody() const { return rb.Get(); }
GrondelPalette* GrondelController::GetPalette() const { return palette.Get(); }

bool GrondelController::IsMovingHorizontally() const {
  const Rigidbody* body = rb.Get();
  return body && std::fabs(body->Velocity().x) > 1.0f;
}

bool GrondelController::IsMovingVertically() const {
  const Rigidbody* body = rb.Get();
  return body && std::fabs(body->Velocity().y) > 1.0f;
}

bool GrondelController::IsMoving() const {
  const Rigidbody* body = rb.Get();
  // Compares squares, which is the same as a speed above 1. A velocity of (0.8, 0.8) counts as
  // moving here with 1.28, though neither single-axis test reports it.
  return body && body->Velocity().SqrMagnitude() > 1.0f;
}

bool GrondelController::IsAttacking() const {
  // A roll alone does not count as an attack here, although IsGroundAttack includes it. The tag
  // test below keeps the answer true while an attack animation is still playing after the fields
  // were reset.
  if ((attackState != AttackState::None && attackState != AttackState::Rolling) || jumpAttack) return true;
  return anim.IsAttacking();
}

bool GrondelController::IsJumping() const { return anim.IsJumping(); }

bool GrondelController::IsGroundAttack() const {
  switch (attackState) {
    case AttackState::GroundAttack1:
    case AttackState::GroundAttack2:
    case AttackState::GroundAttack3:
    case AttackState::GroundAttack4:
    case AttackState::Rolling:
    case AttackState::Fury: return true;
    default: return false;
  }
}

bool GrondelController::IsAirAttack() const {
  return attackState == AttackState::JumpAttack || attackState == AttackState::DoubleJumpAttack;
}

GrondelController::AttackState GrondelController::GetGroundAttackForIndex(int index) {
  switch (index) {
    case 1: return AttackState::GroundAttack2;
    case 2: return AttackState::GroundAttack3;
    case 3: return AttackState::GroundAttack4;
    // Index 0 lands here, and so does an index outside 0 to 3, so the result is a ground attack in
    // every case.
    default: return AttackState::GroundAttack1;
  }
}

}  // namespace grondel
