#include "hero/states/SkillsMenuState.h"

#include <algorithm>
#include <array>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "progress/SkillTable.h"

namespace grondel {

namespace {

/// How each skill is shown, indexed by SkillType (None: he stands idle).
struct Demonstration {
  /// Starts one repetition; null: nothing (None).
  void (*play)(SkillsMenuState& state) = nullptr;
  /// Each frame after the ground probe, while it is shown; null: nothing to follow.
  void (*update)(SkillsMenuState& state) = nullptr;
  /// Whether it may give way to another skill now; null: at any time.
  bool (*canSwitch)(const SkillsMenuState& state) = nullptr;
  /// What a landing does: on the ground again, the demonstration repeats at once (Replay), the roll
  /// begins (Roll), or the next one waits (Wait: another skill asked for in the air comes 0.5 s later).
  enum class Landing { Replay, Roll, Wait } landing = Landing::Replay;
};

using Landing = Demonstration::Landing;

constexpr std::array<Demonstration, SKILL_ROWS_COUNT> DEMONSTRATIONS = {{
    // None
    {nullptr, nullptr, nullptr, Landing::Replay},
    // Speed
    {[](SkillsMenuState& s) { s.PlayRunAnimation(); }, nullptr, nullptr, Landing::Replay},
    // Fury
    {[](SkillsMenuState& s) { s.PlayFuryAnimation(); }, nullptr, nullptr, Landing::Replay},
    // Attack1 .. Attack4
    {[](SkillsMenuState& s) { s.PlayGroundAttackAnimation(0); }, nullptr, nullptr, Landing::Replay},
    {[](SkillsMenuState& s) { s.PlayGroundAttackAnimation(1); }, nullptr, nullptr, Landing::Replay},
    {[](SkillsMenuState& s) { s.PlayGroundAttackAnimation(2); }, nullptr, nullptr, Landing::Replay},
    {[](SkillsMenuState& s) { s.PlayGroundAttackAnimation(3); }, nullptr, nullptr, Landing::Replay},
    // Jump
    {[](SkillsMenuState& s) { s.PlayJumpAnimation(); }, [](SkillsMenuState& s) { s.UpdateJumpAnimation(); },
     [](const SkillsMenuState& s) { return s.IsGrounded(); }, Landing::Wait},
    // JumpAttack
    {[](SkillsMenuState& s) { s.PlayJumpAttackAnimation(); }, [](SkillsMenuState& s) { s.UpdateJumpAttackAnimation(); },
     [](const SkillsMenuState& s) { return s.IsGrounded() && !s.IsJumpAttackAscending(); }, Landing::Wait},
    // DoubleJumpAttack
    {[](SkillsMenuState& s) { s.PlayDoubleJumpAttackAnimation(); },
     [](SkillsMenuState& s) { s.UpdateDoubleJumpAttackAnimation(); },
     [](const SkillsMenuState& s) {
       return s.IsGrounded() && !s.IsJumpAttackAscending() && !s.IsDoubleJumpAttackAscending();
     },
     Landing::Wait},
    // Roll
    {[](SkillsMenuState& s) { s.PlayRollAnimation(); }, [](SkillsMenuState& s) { s.UpdateRollAttackAnimation(); },
     [](const SkillsMenuState& s) { return s.IsGrounded() && !s.IsRollAttackAscending(); }, Landing::Roll},
    // Lives
    {[](SkillsMenuState& s) { s.PlayLivesAnimation(); }, nullptr, nullptr, Landing::Replay},
    // Bonus
    {[](SkillsMenuState& s) { s.PlayBonusAnimation(); }, nullptr, nullptr, Landing::Replay},
}};
static_assert(static_cast<int>(SkillType::Bonus) == SKILL_ROWS_COUNT - 1, "one demonstration per SkillType");

const Demonstration& DemonstrationOf(SkillType type) {
  const auto index = static_cast<size_t>(type);
  return index < DEMONSTRATIONS.size() ? DEMONSTRATIONS[index] : DEMONSTRATIONS[0];
}

}  // namespace

// --- levels ------------------------------------------------------------------------------------------

int SkillsMenuState::DemonstrationLevel(const Skill& skill, int savedLevel) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With a maximum of 5, a saved 0 gives 1 and a saved 9 gives 5.
  return std::clamp(savedLevel, 1, std::max(skill.GetMaxLevel(), 1));
}

// The floor wins over the maximum: a jump skill with a single level is still asked for level 2.
int SkillsMenuState::DoubleJumpDemonstrationLevel(const Skill& jump, int savedJumpLevel) {
  return std::clamp(savedJumpLevel, 2, std::max(jump.GetMaxLevel(), 2));
}

int SkillsMenuState::LevelOf(SkillType type) const {
  const GameState* state = GameState::instance;
  const GameData* data = GameData::instance;
  return state && data ? data->GetSkillLevel(type, state->saveData) : 0;
}

float SkillsMenuState::JumpForce() const {
  const GameData* data = GameData::instance;
  return data ? data->jump.GetJumpForce(DemonstrationLevel(data->jump, LevelOf(SkillType::Jump))) : 0.0f;
}

// Depends on the jump's saved level even when the double-jump attack or the roll is being shown.
float SkillsMenuState::DoubleJumpForce() const {
  const GameData* data = GameData::instance;
  return data ? data->jump.GetDoubleJumpForce(DoubleJumpDemonstrationLevel(data->jump, LevelOf(SkillType::Jump))) : 0.0f;
}

// --- the state ---------------------------------------------------------------------------------------

void SkillsMenuState::Enter() { PlayIdleAnimation(); }

void SkillsMenuState::ShowSkill(SkillType skillType) {
  nextSkill = skillType;
  // The next frame step starts the demonstration at once; otherwise it waits for the current one.
  if (CanSwitchAnimation()) autoRepeatProgress = autoRepeatDuration;
}

bool SkillsMenuState::CanSwitchAnimation() const {
  const auto canSwitch = DemonstrationOf(currentSkill).canSwitch;
  return !canSwitch || canSwitch(*this);
}

void SkillsMenuState::FrameStep() {
  autoRepeatProgress += Time::DeltaTime();
  if (autoRepeatProgress >= autoRepeatDuration) {
    // Cleared before the start is tried, so a start refused in the air costs another full period
    // unless a landing or a phase update rewrites the timer.
    autoRepeatProgress = 0.0f;
    PlayCurrentAnimation();
  }
  UpdateAnimation();
}

void SkillsMenuState::UpdateAnimation() {
  UpdateGrounded();
  if (const auto update = DemonstrationOf(currentSkill).update) update(*this);
}

void SkillsMenuState::UpdateGrounded() {
  GrondelController& c = controller;
  const bool wasGrounded = grounded;
  const Entity* probe = c.groundCheck.Get();
  const Vec2 at = probe ? probe->Position().XY() : c.GetEntity().Position().XY();
  // Just the number of hits matters here; the controller's result buffer is borrowed to receive
  // them.
  grounded = PhysicsWorld::Get().OverlapCircle(at, c.groundCheckRadius, c.groundCheckLayer, c.hitCheckResults) > 0;
  anim.SetGround(grounded);
  // Called on the change from air to ground alone, and after `grounded` is set, because
  // PlayCurrentAnimation refuses to start without it.
  if (!wasGrounded && grounded) OnLanded();
}

void SkillsMenuState::UpdateJumpAnimation() { controller.UpdateJumpAnimation(); }

void SkillsMenuState::PlayCurrentAnimation() {
  if (!grounded) return;
  if (nextSkill != currentSkill && CanSwitchAnimation()) {
    currentSkill = nextSkill;
    if (currentSkill == SkillType::None) PlayIdleAnimation();
  }
  if (const auto play = DemonstrationOf(currentSkill).play) play(*this);
  if (furyEffectsActive && currentSkill != SkillType::Fury) StopFuryEffects();
}

// --- demonstrations ----------------------------------------------------------------------------------

void SkillsMenuState::PlayIdleAnimation() {
  anim.SetGround(true);
  anim.SetIdle(true);
  anim.Idle();
}

void SkillsMenuState::PlayRunAnimation() {
  anim.Run();
  anim.SetHorizontalSpeedMultiplier(controller.stats.speed);
}

void SkillsMenuState::PlayFuryAnimation() {
  const GameData* data = GameData::instance;
  if (!data) return;
  const int level = DemonstrationLevel(data->fury, LevelOf(SkillType::Fury));
  anim.Run();
  anim.SetHorizontalSpeedMultiplier(data->fury.GetSpeedMultiplier(level) * controller.stats.speed);
  controller.UpdateFuryFxProperties(data->fury.GetFxRadius(level), 3.0f);
  controller.SetFuryFxSizeCurve(0.3334f, 1.0f);
  controller.SetGrondelColor(controller.FuryGrondelTint(), 1.0f);
  controller.StartFuryFx();
  // The aura of the demonstration level, not the statistics' (which are 0 before the skill is bought).
  controller.UpdateFuryFxParticlesEmissionRate(data->fury.GetParticlesMultiplier(level));
  furyEffectsActive = true;
}

void SkillsMenuState::PlayGroundAttackAnimation(int index) { anim.GroundAttack(index); }

void SkillsMenuState::Leap(float force) {
  if (Rigidbody* body = controller.GetRigidbody()) {
    // Cutting the vertical speed gives the second leap the same lift whether he is rising or
    // already falling; the horizontal speed is kept.
    body->SetVelocity({body->Velocity().x, 0.0f});
    body->AddForce({0.0f, force}, Rigidbody::ForceMode::Force);
  }
}

void SkillsMenuState::PlayJumpAnimation() {
  anim.SetIdle(true);
  anim.SetGround(false);
  Leap(JumpForce());
}

void SkillsMenuState::PlayJumpAttackAnimation() {
  PlayJumpAnimation();
  jumpAttackAscending = true;
  jumpAttackProgress = 0.0f;
}

// Both flags are raised at once, but the update works through them in turn: the first ascent, the
// second leap, then the dive.
void SkillsMenuState::PlayDoubleJumpAttackAnimation() {
  PlayJumpAnimation();
  jumpAttackAscending = true;
  doubleJumpAttackAscending = true;
  jumpAttackProgress = 0.0f;
  doubleJumpAttackProgress = 0.0f;
}

// Starts just the jump. The second leap comes from the update, and the rolling itself from
// OnLanded.
void SkillsMenuState::PlayRollAnimation() {
  PlayJumpAnimation();
  rollAttackAscending = true;
  rollAttackProgress = 0.0f;
}

void SkillsMenuState::PlayGroundRollAnimation() {
  const GameData* data = GameData::instance;
  remainingRollsCount = data ? data->rollAttack.GetRollsCount(DemonstrationLevel(data->rollAttack, LevelOf(SkillType::Roll))) : 1;
  anim.Roll();
  anim.SetHorizontalSpeedMultiplier(controller.stats.speed);
}

void SkillsMenuState::PlayLivesAnimation() { anim.End(); }

void SkillsMenuState::PlayBonusAnimation() { anim.End(); }

void SkillsMenuState::StopFuryEffects() {
  controller.StopFuryFx();
  controller.SetGrondelColor(Color::White(), 2.0f);
  furyEffectsActive = false;
}

// --- the airborne demonstrations ---------------------------------------------------------------------

void SkillsMenuState::UpdateJumpAttackAnimation() {
  UpdateJumpAnimation();
  if (!jumpAttackAscending) return;
  // With the default figures the dive starts after 0.5 s and leaves the timer at 0.75 s, so the
  // next start is tried 0.75 s later.
  jumpAttackProgress += Time::DeltaTime();
  if (jumpAttackProgress >= jumpAttackAscendDuration) {
    jumpAttackAscending = false;
    anim.JumpAttack();
    if (const GameData* data = GameData::instance) {
      controller.AfterJumpAttacks(
          data->jumpAttack.GetAttackForce(DemonstrationLevel(data->jumpAttack, LevelOf(SkillType::JumpAttack))));
    }
  }
  // Held during the ascent, this frame included: the next repetition comes after the landing.
  autoRepeatProgress = 0.5f * autoRepeatDuration;
}

void SkillsMenuState::UpdateDoubleJumpAttackAnimation() {
  UpdateJumpAnimation();
  if (jumpAttackAscending) {
    jumpAttackProgress += Time::DeltaTime();
    if (jumpAttackProgress >= doubleJumpAttackFirstAscendDuration) {
      jumpAttackAscending = false;
      // The second ascent is timed from the next frame on, which puts the dive about 0.9 s after
      // take-off (0.6 + 0.3).
      Leap(DoubleJumpForce());
    }
    autoRepeatProgress = 0.0f;
  } else if (doubleJumpAttackAscending) {
    doubleJumpAttackProgress += Time::DeltaTime();
    if (doubleJumpAttackProgress >= doubleJumpAttackAscendDuration) {
      doubleJumpAttackAscending = false;
      anim.DoubleJumpAttack();
      if (const GameData* data = GameData::instance) {
        controller.AfterJumpAttacks(data->doubleJumpAttack.GetAttackForce(
            DemonstrationLevel(data->doubleJumpAttack, LevelOf(SkillType::DoubleJumpAttack))));
      }
    }
    autoRepeatProgress = 0.5f * autoRepeatDuration;
  }
}

void SkillsMenuState::UpdateRollAttackAnimation() {
  UpdateJumpAnimation();
  if (!rollAttackAscending) return;
  rollAttackProgress += Time::DeltaTime();
  if (rollAttackProgress >= rollAttackFirstAscendDuration) {
    rollAttackAscending = false;
    Leap(DoubleJumpForce());
  }
  // Also applied in the frame of the second leap, so the timer starts from 0 there.
  autoRepeatProgress = 0.0f;
}

void SkillsMenuState::OnLanded() {
  // A dive that has landed is over; nothing in the tent would end it otherwise.
  controller.jumpAttack = false;
  switch (DemonstrationOf(currentSkill).landing) {
    case Landing::Roll:
      PlayGroundRollAnimation();
      autoRepeatProgress = 0.0f;
      break;
    case Landing::Wait:
      // Another skill was asked for while he was in the air: it comes 0.5 s after the landing.
      if (nextSkill != currentSkill) autoRepeatProgress = autoRepeatDuration - 0.5f;
      break;
    case Landing::Replay:
      PlayCurrentAnimation();
      autoRepeatProgress = 0.0f;
      break;
  }
}

void SkillsMenuState::OnRollAnimationFinished() {
  // With three rolls, the first two calls leave 2 and 1 and set the timer back to 0.45 s of 1.5;
  // the third leaves 0 and he stands idle.
  remainingRollsCount -= 1;
  if (remainingRollsCount > 0) {
    // Held back while he rolls on.
    autoRepeatProgress = 0.3f * autoRepeatDuration;
  } else {
    anim.SetIdle(true);
    anim.Idle();
  }
}

}  // namespace grondel
