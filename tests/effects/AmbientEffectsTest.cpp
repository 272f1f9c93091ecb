// The fire's wind cycle and the turning decorations, on scaled time.

#include <gtest/gtest.h>

#include "effects/FireWindController.h"
#include "effects/Rotator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/particles/WindZone.h"

namespace grondel::testing {
namespace {

// A step that adds up exactly, so that a delay of a whole number of steps ends on a step.
constexpr float DT = 1.0f / 128.0f;

class AmbientEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    Entity* fire = engine_.CreateEntity("Fire");
    wind_ = fire->AddComponent<WindZone>();
    wind_->windMain = 99.0f;
    fire->AddComponent<FireWindController>();
    // The cycle starts at the set-up, in the first frame.
    engine_.Frame(DT);
    start_ = Time::Now();
  }
  void RunTo(double seconds) {
    while (Time::Now() - start_ < seconds - 1e-6) engine_.Frame(DT);
  }

  Engine engine_;
  WindZone* wind_ = nullptr;
  double start_ = 0.0;
};

TEST_F(AmbientEffects, TheWindIsWeakForASecondThenGustsForThreeTenthsOverAndOver) {
  EXPECT_FLOAT_EQ(wind_->windMain, 0.2f) << "weak from the first frame";
  const struct {
    double at;
    float wind;
  } samples[] = {{0.5, 0.2f}, {0.97, 0.2f}, {1.03, 4.2f}, {1.27, 4.2f}, {1.33, 0.2f}, {2.27, 0.2f},
                 {2.33, 4.2f}, {2.57, 4.2f}, {2.63, 0.2f}};
  for (const auto& s : samples) {
    RunTo(s.at);
    EXPECT_FLOAT_EQ(wind_->windMain, s.wind) << "at " << s.at << " s";
  }
  // Each phase starts in the first step after the last one ended, so the cycle slips by under a step per
  // phase: ten gusts in the first thirteen seconds.
  int gusts = 2;  // at 1.0 and 2.3 s, sampled above
  float last = wind_->windMain;
  while (Time::Now() - start_ < 13.0) {
    engine_.Frame(DT);
    if (wind_->windMain != last && wind_->windMain == 4.2f) ++gusts;
    last = wind_->windMain;
  }
  EXPECT_EQ(gusts, 10);
}

TEST_F(AmbientEffects, ATimeScaleOfZeroStopsTheWindAndTheRotation) {
  Entity* sails = engine_.CreateEntity("Sails");
  auto* rotator = sails->AddComponent<Rotator>();
  rotator->angleSpeed = 90.0f;
  RunTo(0.9);
  const float angle = sails->LocalRotation();
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 300; ++i) engine_.Frame(DT);
  EXPECT_FLOAT_EQ(wind_->windMain, 0.2f) << "the gust due at 1 s never comes";
  EXPECT_FLOAT_EQ(sails->LocalRotation(), angle);
  Time::SetTimeScale(1.0f);
  RunTo(1.05);
  EXPECT_FLOAT_EQ(wind_->windMain, 4.2f) << "the cycle goes on where it stopped";
  EXPECT_GT(sails->LocalRotation(), angle);
}

TEST_F(AmbientEffects, ARotatorTurnsByItsSpeedCounterClockwiseOrClockwiseWhenNegative) {
  const struct {
    float angleSpeed;
    float timeScale;
    float afterHalfASecond;
  } cases[] = {{100.0f, 1.0f, 50.0f}, {-100.0f, 1.0f, -50.0f}, {100.0f, 0.5f, 25.0f}, {-40.0f, 2.0f, -40.0f}};
  for (const auto& c : cases) {
    Entity* e = engine_.CreateEntity("Wheel");
    e->SetLocalRotation(10.0f);
    e->AddComponent<Rotator>()->angleSpeed = c.angleSpeed;
    engine_.Frame(DT);  // its set-up frame turns it too
    Time::SetTimeScale(c.timeScale);
    const float before = e->LocalRotation();
    for (int i = 0; i < 64; ++i) engine_.Frame(DT);
    EXPECT_NEAR(e->LocalRotation() - before, c.afterHalfASecond, 1e-3f) << c.angleSpeed << " at time scale " << c.timeScale;
    Time::SetTimeScale(1.0f);
    engine_.Destroy(e);
  }
}

TEST_F(AmbientEffects, ALongSpinStaysWithinOneTurn) {
  Entity* e = engine_.CreateEntity("Sails");
  e->AddComponent<Rotator>()->angleSpeed = -720.0f;
  for (int i = 0; i < 1000; ++i) engine_.Frame(DT);
  EXPECT_GT(e->LocalRotation(), -360.0f);
  EXPECT_LE(e->LocalRotation(), 0.0f);
}

}  // namespace
}  // namespace grondel::testing
