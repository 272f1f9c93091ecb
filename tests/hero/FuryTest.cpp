#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hero/GrondelFixture.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/CircleCollider.h"
#include "platform/ui/Ui.h"
#include "support/CaseName.h"

namespace grondel::testing {
namespace {

using AttackState = GrondelController::AttackState;
using FuryState = RunningState::FuryState;

/// A running hero at a given fury level, with a meter of his own (the run's interface is not here).
class FuryTest : public GrondelTest {
 protected:
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    GrondelTest::TearDown();
  }
  void RunAtFuryLevel(int level) {
    MakeProgress();
    Save().furyLevel = level;
    MakeGround();
    MakeHero();
    Entity* meterEntity = engine->CreateEntity("Meter");
    meter = meterEntity->AddComponent<Slider>();
    meterEntity->SetActive(false);
    hero->furyProgress = meter;
    Frames(10);
    hero->StartGame();
    Frames(2);
  }
  RunningState::FuryState State() { return Running().GetFuryState(); }
  float WeaponRadius() { return hero->hitCheckTrigger->GetComponent<CircleCollider>()->radius; }
  bool WeaponOn() { return hero->hitCheckTrigger->IsActiveSelf(); }
  ParticleSystem& Aura() { return *hero->furyParticles.Get(); }
  ParticleSystem& Charge() { return *hero->furyChargeParticles.Get(); }
  /// Frames until the fury is over (at most 20 s), each one checked by `each`.
  template <typename Each>
  int FramesUntilCharging(Each each) {
    int n = 0;
    for (; n < 1200 && State() != FuryState::Charging; ++n) {
      Frames(1);
      each();
    }
    return n;
  }

  Slider* meter = nullptr;
};

// At the last fury level ten kills fill the meter: five show it half full with the charge aura at half
// its intensity, the tenth starts the fury at once, kills during the fury are lost, and the meter starts
// empty after it.
TEST_F(FuryTest, KillsFillTheMeterAndTheTenthStartsTheFury) {
  RunAtFuryLevel(5);
  const GrondelStats& s = hero->GetStats();
  ASSERT_EQ(s.furyEnemiesCount, 10);
  ASSERT_GT(s.furyChargeParticlesMultiplier, 1.0f);
  EXPECT_TRUE(Running().HasFury());
  EXPECT_TRUE(meter->GetEntity().IsActiveSelf());
  EXPECT_FLOAT_EQ(meter->value, 0.0f);
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), 10.0f);
  // The charge aura plays from the start of the run at the empty meter's intensity.
  EXPECT_TRUE(Charge().IsEmitting());
  EXPECT_TRUE(Charge().emission.enabled);
  EXPECT_FLOAT_EQ(Charge().emission.rateOverTimeMultiplier, 0.0f);

  for (int i = 0; i < 5; ++i) Running().ChargeFury(1.0f);
  EXPECT_FLOAT_EQ(meter->value, 0.5f);
  EXPECT_FLOAT_EQ(Charge().emission.rateOverTimeMultiplier, 0.5f * s.furyChargeParticlesMultiplier);
  for (int i = 0; i < 4; ++i) Running().ChargeFury(1.0f);
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_NEAR(meter->value, 0.9f, 1e-6f);
  Running().ChargeFury(1.0f);
  EXPECT_EQ(State(), FuryState::Discharging);
  EXPECT_EQ(hero->GetAttackState(), AttackState::Fury);
  EXPECT_FLOAT_EQ(WeaponRadius(), s.furyHitCheckRadius);

  // Kills in the fury: the missing charge stays at 0 and the meter empties with the fury's time.
  Frames(30);
  for (int i = 0; i < 3; ++i) Running().ChargeFury(1.0f);
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), 0.0f);
  EXPECT_NEAR(meter->value, 1.0f - 30.0f * FRAME / s.furyDuration, 0.01f);
  FramesUntilCharging([] {});
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), 10.0f);
  EXPECT_FLOAT_EQ(meter->value, 0.0f);
  EXPECT_FLOAT_EQ(Charge().emission.rateOverTimeMultiplier, 0.0f);
}

/// The fury level, the charges given one after the other, and what is then missing and the fury's state.
struct ChargeCase {
  const char* name;
  int level;
  std::vector<float> charges;
  float missing;
  FuryState state;
};
const ChargeCase CHARGE_CASES[] = {
    {"a bonus of 5 with 2 missing", 5, {8.0f, 5.0f}, 0.0f, FuryState::Discharging},
    {"a bonus of exactly what is missing", 5, {4.0f, 6.0f}, 0.0f, FuryState::Discharging},
    {"bonuses short of it", 5, {4.0f, 5.5f}, 0.5f, FuryState::Charging},
    {"no skill", 0, {1.0f, 1.0f, 50.0f}, 0.0f, FuryState::Charging},
};

class FuryChargeTest : public FuryTest, public ::testing::WithParamInterface<ChargeCase> {};

// A fury bonus worth more than the charge still missing fills the meter exactly; without the skill the
// meter is hidden and neither kills nor bonuses charge anything.
TEST_P(FuryChargeTest, ABonusFillsTheMeterExactlyAndNothingChargesWithoutTheSkill) {
  const ChargeCase& c = GetParam();
  RunAtFuryLevel(c.level);
  for (float charge : c.charges) Running().ChargeFury(charge);
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), c.missing);
  EXPECT_EQ(State(), c.state);
  EXPECT_EQ(meter->GetEntity().IsActiveSelf(), c.level > 0);
  const float shown = c.level == 0 ? 0.0f : 1.0f - c.missing / static_cast<float>(hero->GetStats().furyEnemiesCount);
  EXPECT_FLOAT_EQ(meter->value, shown);
}
INSTANTIATE_TEST_SUITE_P(, FuryChargeTest, ::testing::ValuesIn(CHARGE_CASES), NameOfCase());

// The whole fury on the clocks: the berserk phase in scaled time, the slow-down in real time with the
// global time scale easing from 1 to a fifth (just above it in the last frame), 1 again from the burst
// on, and the weapon circle of the burst growing with the ring, never below the fury's own radius.
TEST_F(FuryTest, TheSlowDownEasesTheTimeScaleOnRealTimeAndTheBurstRingGrowsTheWeaponCircle) {
  RunAtFuryLevel(1);
  PressKey(Key::B);
  ASSERT_EQ(State(), FuryState::Discharging);
  const RunningState::FuryFigures& f = Running().GetFuryFigures();
  ASSERT_GT(f.burstSlowDownDuration, 0.0f);
  ASSERT_LT(f.fxRadius + 5.0f, f.hitCheckRadius) << "the burst's first circles must come from the floor";

  std::vector<float> slowDownScales;
  std::vector<float> burstRadii;
  float lastDischargeScale = -1.0f, burstFirstScale = -1.0f;
  double slowDownRealSeconds = 0.0, burstScaledSeconds = 0.0, dischargeScaledSeconds = 0.0;
  FuryState before = State();
  FramesUntilCharging([&] {
    const FuryState now = State();
    if (now == FuryState::Discharging) {
      dischargeScaledSeconds += Time::DeltaTime();
      lastDischargeScale = Time::TimeScale();
    } else if (now == FuryState::BurstSlowDown) {
      slowDownRealSeconds += Time::UnscaledDeltaTime();
      slowDownScales.push_back(Time::TimeScale());
    } else if (now == FuryState::Burst) {
      if (before != FuryState::Burst) {
        burstFirstScale = Time::TimeScale();
      } else {
        burstScaledSeconds += Time::DeltaTime();
      }
      burstRadii.push_back(WeaponRadius());
      EXPECT_EQ(hero->GetAttackState(), AttackState::Fury);
      EXPECT_TRUE(WeaponOn());
    }
    before = now;
  });
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_FLOAT_EQ(lastDischargeScale, 1.0f);
  EXPECT_NEAR(dischargeScaledSeconds, f.duration, 3.0 * FRAME);
  // About 1.2 real seconds, whatever the time scale did meanwhile.
  EXPECT_NEAR(slowDownRealSeconds, f.burstSlowDownDuration, 2.0 * FRAME);
  ASSERT_GE(slowDownScales.size(), 60u);
  for (size_t i = 1; i < slowDownScales.size(); ++i) EXPECT_LT(slowDownScales[i], slowDownScales[i - 1]) << i;
  EXPECT_GT(slowDownScales.back(), 0.2f);
  EXPECT_NEAR(slowDownScales.back(), 0.2f, 0.8f * FRAME / f.burstSlowDownDuration + 1e-4f);
  EXPECT_FLOAT_EQ(burstFirstScale, 1.0f);
  EXPECT_NEAR(burstScaledSeconds, f.burstFxDuration, 2.0 * FRAME);

  ASSERT_FALSE(burstRadii.empty());
  for (size_t i = 0; i < burstRadii.size(); ++i) {
    EXPECT_GE(burstRadii[i], f.hitCheckRadius) << i;
    if (i > 0) {
      EXPECT_GE(burstRadii[i], burstRadii[i - 1]) << i;
    }
  }
  EXPECT_FLOAT_EQ(burstRadii.front(), f.hitCheckRadius);
  // Near the end, 5 ahead of the ring that has almost reached its full radius.
  EXPECT_NEAR(burstRadii.back(), f.burstFxRadius + 5.0f, (f.burstFxRadius - f.fxRadius) * 2.0f * FRAME / f.burstFxDuration);
  // The ring's particles grow with it.
  EXPECT_NEAR(Aura().main.startSizeMultiplier, f.burstFxParticlesSize, (f.burstFxParticlesSize - 1.0f) * 2.0f * FRAME / f.burstFxDuration);

  // All back to normal.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  EXPECT_FALSE(WeaponOn());
  EXPECT_FALSE(Aura().emission.enabled);
}

// Key B without the skill: every statistic of the fury is 0 at level 0, so the fury takes the figures of
// the skill's first level: it runs its whole course with a finite progress, a real aura and weapon ring,
// and ends for good instead of starting itself again; without a charge aura nothing breaks either.
TEST_F(FuryTest, KeyBWithoutTheSkillRunsTheFirstLevelsFuryOnceAndEnds) {
  RunAtFuryLevel(0);
  ASSERT_FALSE(hero->GetStats().hasFury);
  ASSERT_EQ(hero->GetStats().furyDuration, 0.0f);
  const FurySkill& skill = GameData::instance->fury;
  PressKey(Key::B);
  ASSERT_EQ(State(), FuryState::Discharging);
  const RunningState::FuryFigures& f = Running().GetFuryFigures();
  EXPECT_FLOAT_EQ(f.duration, skill.GetDuration(1));
  EXPECT_FLOAT_EQ(f.speedMultiplier, skill.GetSpeedMultiplier(1));
  EXPECT_FLOAT_EQ(WeaponRadius(), skill.GetHitCheckRadius(1));
  EXPECT_FLOAT_EQ(Aura().emission.rateOverTimeMultiplier, skill.GetParticlesMultiplier(1));
  EXPECT_FLOAT_EQ(Aura().shape.radius, skill.GetFxRadius(1));
  EXPECT_TRUE(Aura().emission.enabled);
  // The run's own statistics stay those of level 0.
  EXPECT_EQ(hero->GetStats().furyDuration, 0.0f);

  std::vector<FuryState> states{State()};
  const int frames = FramesUntilCharging([&] {
    ASSERT_TRUE(std::isfinite(Running().GetFuryProgress()));
    ASSERT_TRUE(std::isfinite(Time::TimeScale()));
    ASSERT_GT(Time::TimeScale(), 0.0f) << "the world must never stop";
    if (states.back() != State()) states.push_back(State());
  });
  EXPECT_EQ(states, (std::vector<FuryState>{FuryState::Discharging, FuryState::BurstSlowDown, FuryState::Burst, FuryState::Charging}));
  EXPECT_NEAR(frames * FRAME, f.duration + f.burstSlowDownDuration + f.burstFxDuration, 0.2f);
  // It stays over: no meter of zero kills may start it again.
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    ASSERT_EQ(State(), FuryState::Charging) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(meter->GetEntity().IsActiveSelf());
  EXPECT_FLOAT_EQ(meter->value, 0.0f);

  // Without charge particles the speed changes of a fury find nothing to set, and say nothing.
  Entity* charge = &Charge().GetEntity();
  engine->Destroy(charge);
  Frames(1);
  ASSERT_FALSE(hero->furyChargeParticles);
  PressKey(Key::B);
  EXPECT_EQ(State(), FuryState::Discharging);
  Running().DeactivateFury();
  EXPECT_EQ(State(), FuryState::Charging);
}

// A pit or the end of the run stops the fury wherever it is: the time scale and the world's speed are
// normal at once, the hero's tint eases back to white over 2 s, the weapon ring and the aura are off,
// and the meter restarts empty. A second call, and one while charging, change nothing.
TEST_F(FuryTest, DeactivatingTheFuryInTheSlowDownRestoresEverythingAndEmptiesTheMeter) {
  RunAtFuryLevel(2);
  Running().ChargeFury(3.0f);
  PressKey(Key::B);
  while (State() != FuryState::BurstSlowDown) Frames(1);
  Frames(30);
  ASSERT_LT(Time::TimeScale(), 0.9f);
  EXPECT_EQ(hero->GetGrondelColor().targetColor, hero->FuryGrondelTint());

  Running().DeactivateFury();
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  EXPECT_FALSE(WeaponOn());
  EXPECT_FALSE(Aura().emission.enabled);
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), static_cast<float>(hero->GetStats().furyEnemiesCount));
  EXPECT_FLOAT_EQ(meter->value, 0.0f);
  const FollowingColor& tint = hero->GetGrondelColor();
  EXPECT_EQ(tint.targetColor, Color::White());
  EXPECT_FLOAT_EQ(tint.speed, 0.5f);

  const float missing = Running().GetEnemiesCountToFury();
  Running().DeactivateFury();
  Frames(60);
  EXPECT_EQ(State(), FuryState::Charging);
  EXPECT_FLOAT_EQ(Running().GetEnemiesCountToFury(), missing);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

/// The phase of a fury in which key B is pressed again, and how many frames into it.
struct RestartCase {
  const char* name;
  FuryState pressedIn;
  int framesInto;
};
const RestartCase RESTART_CASES[] = {
    {"early in the slow-down", FuryState::BurstSlowDown, 5},
    {"late in the slow-down", FuryState::BurstSlowDown, 40},
    {"in the burst", FuryState::Burst, 5},
};

class FuryRestartTest : public FuryTest, public ::testing::WithParamInterface<RestartCase> {};

// Key B in the slow-down or the burst starts the fury again from its beginning, at full time scale: the
// new fury lasts as long as a first one, not stretched by the slow-down it cut short.
TEST_P(FuryRestartTest, KeyBDuringTheSlowDownOrTheBurstStartsAWholeFuryAtFullSpeed) {
  const RestartCase& c = GetParam();
  RunAtFuryLevel(1);
  PressKey(Key::B);
  while (State() != c.pressedIn) Frames(1);
  Frames(c.framesInto);
  ASSERT_EQ(State(), c.pressedIn);
  PressKey(Key::B);
  EXPECT_EQ(State(), FuryState::Discharging);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  const RunningState::FuryFigures f = Running().GetFuryFigures();
  int discharging = 0;
  const int frames = FramesUntilCharging([&] { discharging += State() == FuryState::Discharging ? 1 : 0; });
  EXPECT_NEAR(discharging * FRAME, f.duration, 2 * FRAME);
  EXPECT_NEAR(frames * FRAME, f.duration + f.burstSlowDownDuration + f.burstFxDuration, 0.2f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}
INSTANTIATE_TEST_SUITE_P(, FuryRestartTest, ::testing::ValuesIn(RESTART_CASES), NameOfCase());

}  // namespace
}  // namespace grondel::testing
