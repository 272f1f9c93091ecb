#include "hero/GrondelFury.h"

#include <algorithm>
#include <limits>

#include "audio/AudioController.h"
#include "effects/FuryEyes.h"
#include "hero/GrondelController.h"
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

void GrondelFury::StartRun() {
  hasFury = hero.GetStats().hasFury;
  if (hasFury) {
    ResetFuryCharge();
    ShowFuryProgress();
  } else {
    HideFuryProgress();
  }
}

void GrondelFury::ResetFuryCharge() {
  enemiesCountToFury = static_cast<float>(hero.GetStats().furyEnemiesCount);
  UpdateFuryCharge();
}

void GrondelFury::ChargeFury(float count) {
  if (!hasFury || furyState != FuryState::Charging || enemiesCountToFury <= 0.0f) return;
  enemiesCountToFury = std::max(0.0f, enemiesCountToFury - count);
  UpdateFuryCharge();
}

void GrondelFury::UpdateFuryCharge() {
  const GrondelStats& s = hero.GetStats();
  // Without the skill no kill fills anything: a meter of no kills is never full (nor NaN), and a fury
  // started by key B must not start itself again after its end.
  if (s.furyEnemiesCount <= 0) return;
  const float charge = 1.0f - enemiesCountToFury / static_cast<float>(s.furyEnemiesCount);
  hero.GetFuryFx().SetFuryChargeParticlesIntensity(charge * s.furyChargeParticlesMultiplier);
  if (Slider* meter = hero.furyProgress.Get()) meter->SetValue(charge);
  if (enemiesCountToFury <= 0.0f) ActivateFury();
}

void GrondelFury::ShowFuryProgress() {
  if (Slider* meter = hero.furyProgress.Get()) meter->GetEntity().SetActive(true);
}

void GrondelFury::HideFuryProgress() {
  if (Slider* meter = hero.furyProgress.Get()) meter->GetEntity().SetActive(false);
}

// ---- the phases ----

void GrondelFury::TakeFuryFigures() {
  const GrondelStats& s = hero.GetStats();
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

void GrondelFury::ActivateFury() {
  if (furyState == FuryState::Discharging) return;
  TakeFuryFigures();
  furyState = FuryState::Discharging;
  furyProgressSpeed = PhaseSpeed(fury.duration);
  furyProgress = 0.0f;
  // Started again in the slow-down or the burst: the new fury runs at full speed from its first frame.
  Time::SetTimeScale(1.0f);

  hero.GetFuryFx().UpdateFuryFxProperties(fury.fxRadius, FURY_FX_SIZE);
  hero.GetFuryFx().SetFuryFxSizeCurve(FURY_FX_START_SIZE, FURY_FX_END_SIZE);
  hero.GetFuryFx().StartFuryFx();
  // The aura of the figures in use (the run's statistics give none without the skill).
  hero.GetFuryFx().UpdateFuryFxParticlesEmissionRate(fury.particlesMultiplier);
  hero.GetAttacks().StartContinuousAttackMode(GrondelAttacks::AttackState::Fury, fury.hitCheckRadius);
  if (FuryEyes* eyes = hero.furyEyes.Get()) eyes->ShowEyes();

  GrondelLinks::SetGlobalColors(hero.furyGlobalColor, hero.furySkyColor, hero.furyEnemiesColor, furyColorsInTime);
  hero.SetGrondelColor(hero.FuryGrondelTint(), furyColorsInTime);
  EnableFurySpeed();

  GrondelLinks::OnFury(true);
  GrondelLinks::StartFuryShake();
  GrondelLinks::PlayVoiceSfx(hero.furyStartSfx, true);
  GrondelLinks::PlayMusic(AudioController::FURY_MUSIC_INDEX);
}

void GrondelFury::UpdateFury() {
  switch (furyState) {
    case FuryState::Charging: break;
    case FuryState::Discharging: UpdateFuryDischarge(); break;
    case FuryState::BurstSlowDown: UpdateFuryBurstSlowDown(); break;
    case FuryState::Burst: UpdateFuryBurst(); break;
  }
}

void GrondelFury::UpdateFuryDischarge() {
  furyProgress += Time::DeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    ActivateFuryBurstSlowDown();
    return;
  }
  // The eyes close in the last tenth (a close request they cannot take yet is remembered by them).
  if (furyProgress >= 0.9f) {
    if (FuryEyes* eyes = hero.furyEyes.Get()) eyes->CloseEyes();
  }
  // The meter empties over the fury (a hidden one, without the skill, stays empty).
  if (!hasFury) return;
  if (Slider* meter = hero.furyProgress.Get()) meter->SetValue(1.0f - furyProgress);
}

void GrondelFury::ActivateFuryBurstSlowDown() {
  if (furyState == FuryState::BurstSlowDown) return;
  furyState = FuryState::BurstSlowDown;
  furyProgressSpeed = PhaseSpeed(fury.burstSlowDownDuration);
  furyProgress = 0.0f;
  if (FuryEyes* eyes = hero.furyEyes.Get()) eyes->CloseEyes();
  SetWorldSpeedMultiplier(BURST_WORLD_SPEED_MULTIPLIER);
  GrondelLinks::PlayFxSfx(hero.furySlowdownSfx);
}

void GrondelFury::UpdateFuryBurstSlowDown() {
  // Real seconds: the scaled ones shrink with the time scale lowered here.
  furyProgress += Time::UnscaledDeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    ActivateFuryBurst();
    return;
  }
  Time::SetTimeScale(math::Lerp(1.0f, BURST_SLOWEST_TIME_SCALE, furyProgress));
}

void GrondelFury::ActivateFuryBurst() {
  if (furyState == FuryState::Burst) return;
  furyState = FuryState::Burst;
  furyProgressSpeed = PhaseSpeed(fury.burstFxDuration);
  furyProgress = 0.0f;
  hero.GetFuryFx().DisableFuryFxSizeCurve();
  hero.GetFuryFx().UpdateFuryFxParticlesEmissionRate(fury.burstFxParticlesMultiplier);
  Time::SetTimeScale(1.0f);
  GrondelLinks::PlayFxSfx(hero.furyBurstSfx);
}

void GrondelFury::UpdateFuryBurst() {
  furyProgress += Time::DeltaTime() * furyProgressSpeed;
  if (furyProgress >= 1.0f) {
    DeactivateFury();
    return;
  }
  const float radius = math::Lerp(fury.fxRadius, fury.burstFxRadius, furyProgress);
  const float size = math::Lerp(1.0f, fury.burstFxParticlesSize, furyProgress);
  hero.GetFuryFx().UpdateFuryFxProperties(radius, size);
  // The weapon circle grows with the ring, a little ahead of it, and never below the fury's own.
  hero.GetAttacks().StartContinuousAttackMode(GrondelAttacks::AttackState::Fury,
                                           std::max(fury.hitCheckRadius, radius + BURST_HIT_MARGIN));
}

void GrondelFury::DeactivateFury() {
  if (furyState == FuryState::Charging) return;
  furyState = FuryState::Charging;
  hero.GetFuryFx().StopFuryFx();
  hero.GetAttacks().StopAttackMode();
  ResetFuryCharge();

  SetWorldSpeedMultiplier(1.0f);
  Time::SetTimeScale(1.0f);
  if (FuryEyes* eyes = hero.furyEyes.Get()) eyes->CloseEyes();

  GrondelLinks::SetGlobalColors(Color::White(), Color::White(), Color::White(), furyColorsOutTime);
  hero.SetGrondelColor(Color::White(), furyColorsOutTime);

  GrondelLinks::OnFury(false);
  GrondelLinks::StopFuryShake();
  GrondelLinks::PlayMusic(AudioController::RUN_MUSIC_INDEX);
}

// ---- the world's speed ----

void GrondelFury::EnableFurySpeed() { SetWorldSpeedMultiplier(fury.speedMultiplier); }

void GrondelFury::SetWorldSpeedMultiplier(float multiplier) {
  GrondelLinks::SetSpeedMod(multiplier);
  hero.anim.UpdateHorizontalSpeedMultiplier();
  hero.GetFuryFx().UpdateFuryChargeParticlesVelocity();
  hero.GetFuryFx().UpdateFuryFxParticlesForce();
  // The footsteps' loop takes the new pitch; in the air it waits for the landing.
  if (hero.GetMovement().IsGrounded()) hero.GetMovement().PlayFootstepsSfx();
}

}  // namespace grondel
