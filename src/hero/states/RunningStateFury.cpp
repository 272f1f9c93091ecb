// The fury machine of the running state: the meter charged by kills and fury bonuses, the berserk phase,
// the slow-down and the burst.

#include "hero/states/RunningState.h"

#include <algorithm>
#include <limits>

#include "audio/AudioController.h"
#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

namespace {

/// The speed of a timed phase: 1 / its duration. A phase of no duration ends at its first step with time
/// in it (never a division by zero, and a frame of no time leaves its progress at 0, not NaN).
float PhaseSpeed(float duration) { return duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::max(); }

/// The global time scale during the slow-down: from full speed down to a fifth.
constexpr float BURST_SLOWEST_TIME_SCALE = 0.2f;
/// The world's speed multiplier from the slow-down to the end of the burst.
constexpr float BURST_WORLD_SPEED_MULTIPLIER = 0.5f;
/// The start size multiplier of the aura while the fury rages, and its size over a particle's life.
constexpr float FURY_FX_SIZE = 3.0f;
constexpr float FURY_FX_START_SIZE = 0.3334f;
constexpr float FURY_FX_END_SIZE = 1.0f;
/// The weapon circle of the burst keeps this far ahead of the particle ring.
constexpr float BURST_HIT_MARGIN = 5.0f;

}  // namespace

// ---- charging ----

void RunningState::ResetFuryCharge() {
  enemiesCountToFury = static_cast<float>(controller.stats.furyEnemiesCount);
  UpdateFuryCharge();
}

void RunningState::ChargeFury(float count) {
  if (!hasFury || furyState != FuryState::Charging || enemiesCountToFury <= 0.0f) return;
  enemiesCountToFury = std::max(0.0f, enemiesCountToFury - count);
  UpdateFuryCharge();
}

void RunningState::UpdateFuryCharge() {
  const GrondelStats& s = controller.stats;
  // Without the skill no kill fills anything: a meter of no kills is never full (nor NaN), and a fury
  // started by key B must not start itself again after its end.
  if (s.furyEnemiesCount <= 0) return;
  const float charge = 1.0f - enemiesCountToFury / static_cast<float>(s.furyEnemiesCount);
  controller.SetFuryChargeParticlesIntensity(charge * s.furyChargeParticlesMultiplier);
  if (Slider* meter = controller.furyProgress.Get()) meter->SetValue(charge);
  if (enemiesCountToFury <= 0.0f) ActivateFury();
}

void RunningState::ShowFuryProgress() {
  if (Slider* meter = controller.furyProgress.Get()) meter->GetEntity().SetActive(true);
}

void RunningState::HideFuryProgress() {
  if (Slider* meter = controller.furyProgress.Get()) meter->GetEntity().SetActive(false);
}

// ---- the phases ----

void RunningState::TakeFuryFigures() {
  const GrondelStats& s = controller.stats;
  const GameData* data = GameData::instance;
  const GameState* state = GameState::instance;
  if (s.hasFury || !data || !state) {
    fury = {s.furyDuration,          s.furyParticlesMultiplier,        s.furyHitCheckRadius, s.furySpeedMultiplier,
            s.furyFxRadius,          s.furyBurstSlowDownDuration,      s.furyBurstFxRadius,  s.furyBurstFxDuration,
            s.furyBurstFxParticlesMultiplier, s.furyBurstFxParticlesSize};
    return;
  }
  // Key B without the skill: the fury of its first level, as the tent's demonstration shows it.
  const FurySkill& f = data->fury;
  const int level = std::max(state->saveData.furyLevel, 1);
  fury = {f.GetDuration(level),          f.GetParticlesMultiplier(level),        f.GetHitCheckRadius(level),
          f.GetSpeedMultiplier(level),   f.GetFxRadius(level),                   f.GetBurstSlowDownDuration(level),
          f.GetBurstFxRadius(level),     f.GetBurstFxDuration(level),            f.GetBurstFxParticlesMultiplier(level),
          f.GetBurstFxParticlesSize(level)};
}

void RunningState::ActivateFury() {
  if (furyState == FuryState::Discharging) return;
  GrondelController& c = controller;
  TakeFuryFigures();
  furyState = FuryState::Discharging;
  furyProgressSpeed = PhaseSpeed(fury.duration);
  furyProgress = 0.0f;
  // Started again in the slow-down or the burst: the new fury runs at full speed from its first frame.
  Time::SetTimeScale(1.0f);

  c.UpdateFuryFxProperties(fury.fxRadius, FURY_FX_SIZE);
  c.SetFuryFxSizeCurve(FURY_FX_START_SIZE, FURY_FX_END_SIZE);
  c.StartFuryFx();
  // The aura of the figures in use (the run's statistics give none without the skill).
  c.UpdateFuryFxParticlesEmissionRate(fury.particlesMultiplier);
  c.StartContinuousAttackMode(GrondelController::AttackState::Fury, fury.hitCheckRadius);
  if (FuryEyes* eyes = c.furyEyes.Get()) eyes->ShowEyes();

  GrondelLinks::SetGlobalColors(c.furyGlobalColor, c.furySkyColor, c.furyEnemiesColor, furyColorsInTime);
  c.SetGrondelColor(c.FuryGrondelTint(), furyColorsInTime);
  EnableFurySpeed();

  GrondelLinks::OnFury(true);
  GrondelLinks::StartFuryShake();
  GrondelLinks::PlayVoiceSfx(c.furyStartSfx, true);
  GrondelLinks::PlayMusic(AudioController::FURY_MUSIC_INDEX);
}

void RunningState::UpdateFury() {
  switch (furyState) {
    case FuryState::Charging: break;
    case FuryState::Discharging: UpdateFuryDischarge(); break;
    case FuryState::BurstSlowDown: UpdateFuryBurstSlowDown(); break;
    case FuryState::Burst: UpdateFuryBurst(); break;
  }
}

void RunningState::UpdateFuryDischarge() {
  furyProgress += Time::DeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    ActivateFuryBurstSlowDown();
    return;
  }
  // The eyes close in the last tenth (a close request they cannot take yet is remembered by them).
  if (furyProgress >= 0.9f) {
    if (FuryEyes* eyes = controller.furyEyes.Get()) eyes->CloseEyes();
  }
  // The meter empties over the fury (a hidden one, without the skill, stays empty).
  if (!hasFury) return;
  if (Slider* meter = controller.furyProgress.Get()) meter->SetValue(1.0f - furyProgress);
}

void RunningState::ActivateFuryBurstSlowDown() {
  if (furyState == FuryState::BurstSlowDown) return;
  furyState = FuryState::BurstSlowDown;
  furyProgressSpeed = PhaseSpeed(fury.burstSlowDownDuration);
  furyProgress = 0.0f;
  if (FuryEyes* eyes = controller.furyEyes.Get()) eyes->CloseEyes();
  SetWorldSpeedMultiplier(BURST_WORLD_SPEED_MULTIPLIER);
  GrondelLinks::PlayFxSfx(controller.furySlowdownSfx);
}

void RunningState::UpdateFuryBurstSlowDown() {
  // Real seconds: the scaled ones shrink with the time scale lowered here.
  furyProgress += Time::UnscaledDeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    ActivateFuryBurst();
    return;
  }
  Time::SetTimeScale(math::Lerp(1.0f, BURST_SLOWEST_TIME_SCALE, furyProgress));
}

void RunningState::ActivateFuryBurst() {
  if (furyState == FuryState::Burst) return;
  GrondelController& c = controller;
  furyState = FuryState::Burst;
  furyProgressSpeed = PhaseSpeed(fury.burstFxDuration);
  furyProgress = 0.0f;
  c.DisableFuryFxSizeCurve();
  c.UpdateFuryFxParticlesEmissionRate(fury.burstFxParticlesMultiplier);
  Time::SetTimeScale(1.0f);
  GrondelLinks::PlayFxSfx(c.furyBurstSfx);
}

void RunningState::UpdateFuryBurst() {
  furyProgress += Time::DeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    DeactivateFury();
    return;
  }
  GrondelController& c = controller;
  const float radius = math::Lerp(fury.fxRadius, fury.burstFxRadius, furyProgress);
  const float size = math::Lerp(1.0f, fury.burstFxParticlesSize, furyProgress);
  c.UpdateFuryFxProperties(radius, size);
  // The weapon circle grows with the ring, a little ahead of it, and never below the fury's own.
  c.StartContinuousAttackMode(GrondelController::AttackState::Fury,
                              std::max(fury.hitCheckRadius, radius + BURST_HIT_MARGIN));
}

void RunningState::DeactivateFury() {
  if (furyState == FuryState::Charging) return;
  GrondelController& c = controller;
  furyState = FuryState::Charging;
  c.StopFuryFx();
  c.StopAttackMode();
  ResetFuryCharge();

  SetWorldSpeedMultiplier(1.0f);
  Time::SetTimeScale(1.0f);
  if (FuryEyes* eyes = c.furyEyes.Get()) eyes->CloseEyes();

  GrondelLinks::SetGlobalColors(Color::White(), Color::White(), Color::White(), furyColorsOutTime);
  c.SetGrondelColor(Color::White(), furyColorsOutTime);

  GrondelLinks::OnFury(false);
  GrondelLinks::StopFuryShake();
  GrondelLinks::PlayMusic(AudioController::RUN_MUSIC_INDEX);
}

// ---- the world's speed ----

void RunningState::EnableFurySpeed() { SetWorldSpeedMultiplier(fury.speedMultiplier); }

void RunningState::SetWorldSpeedMultiplier(float multiplier) {
  GrondelController& c = controller;
  GrondelLinks::SetSpeedMod(multiplier);
  c.anim.UpdateHorizontalSpeedMultiplier();
  c.UpdateFuryChargeParticlesVelocity();
  c.UpdateFuryFxParticlesForce();
  // The footsteps' loop takes the new pitch; in the air it waits for the landing.
  if (c.grounded) PlayFootstepsSfx();
}

}  // namespace grondel
