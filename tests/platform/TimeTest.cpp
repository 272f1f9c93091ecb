/*
 * Runs the engine for frames of chosen length and checks how the time scale affects physics steps,
 * the clocks and delayed calls. Frame lengths are passed in, so results do not depend on real
 * time. The delayed-call tests give probes their work through Invoke by method name and read the
 * outcome from the ping count or from the shared journal.
 */
#include <gtest/gtest.h>

#include "platform/Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace grondel::testing {
namespace {

// The expected total is frames × frame time × scale × 50: 60 frames of 1/60 s at scale 5 make 5 s
// and 250 steps. Two frames of 0.5 s would owe 25 steps each, but the cap leaves 8 + 8 = 16.
struct StepCase {
  float timeScale;
  float frameTime;
  int frames;
  int expectedSteps;
};

class PhysicsStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsStepCount, FollowsScaledTime) {
  const StepCase c = GetParam();
  Engine engine;
  Time::SetTimeScale(c.timeScale);
  int steps = 0;
  for (int i = 0; i < c.frames; ++i) {
    engine.Frame(c.frameTime);
    // The clock holds the count of the last frame alone, so it is added up after each one.
    steps += engine.GetClock().physicsStepsLastFrame;
  }
  EXPECT_EQ(steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Scales, PhysicsStepCount,
                         ::testing::Values(StepCase{1.0f, 1.0f / 60, 60, 50},   // 50 steps a second
                                           StepCase{0.0f, 1.0f / 60, 60, 0},    // stopped
                                           StepCase{5.0f, 1.0f / 60, 60, 250},  // fast forward
                                           StepCase{0.5f, 1.0f / 60, 60, 25},
                                           StepCase{1.0f, 0.5f, 2, 16}),        // capped at 8 a frame
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(Time, ScaledAndUnscaledClocks) {
  Engine engine;
  Time::SetTimeScale(0.5f);
  engine.Frame(0.1f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(Time::Now(), 0.05, 1e-6);
  EXPECT_NEAR(Time::UnscaledNow(), 0.1, 1e-6);
  // A negative scale is stored as zero, so time can stop but not run backwards.
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

class DelayedCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    entity = engine.CreateEntity("Caller");
    probe = entity->AddComponent<Probe>();
    probe->label = "p";
  }
  int Pings() const { return probe->invokeCount; }
  Engine engine;
  Entity* entity = nullptr;
  Probe* probe = nullptr;
};

TEST_F(DelayedCalls, RunOnScaledTime) {
  struct Case {
    float scale;
    int framesUntilCall;  // at 10 frames a second, for a call in 1 s; -1: never within 100 frames
  };
  // At scale 5 a 0.1 s frame advances scaled time by 0.5 s, so the 1 s delay is over after two
  // frames.
  for (const Case c : {Case{1.0f, 10}, Case{5.0f, 2}, Case{0.0f, -1}}) {
    probe->invokeCount = 0;
    probe->CancelInvoke();
    Time::SetTimeScale(c.scale);
    probe->Invoke("Ping", 1.0f);
    int frame = 0;
    while (Pings() == 0 && frame < 100) {
      engine.Frame(0.1f);
      ++frame;
    }
    EXPECT_EQ(c.framesUntilCall < 0 ? 0 : 1, Pings()) << "scale " << c.scale;
    if (c.framesUntilCall >= 0) {
      EXPECT_EQ(frame, c.framesUntilCall) << "scale " << c.scale;
    }
  }
}

TEST_F(DelayedCalls, RunOnInactiveEntitiesAndMayActivateThem) {
  entity->SetActive(false);
  probe->Invoke("ActivateSelf", 0.1f);
  engine.Frame(0.05f);
  EXPECT_FALSE(entity->IsActiveSelf());
  // 0.05 + 0.06 passes the 0.1 s delay. The extra frame after it gives the newly active probe a
  // chance to log its frame hook.
  engine.Frame(0.06f);
  EXPECT_TRUE(entity->IsActiveInHierarchy());
  engine.Frame(0.01f);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "p:frame"), Journal().end());
}

TEST_F(DelayedCalls, CancelOneNameOrAllAndDieWithTheComponent) {
  probe->Invoke("Ping", 0.1f);
  probe->Invoke("ActivateSelf", 0.1f);
  EXPECT_TRUE(probe->IsInvoking("Ping"));
  probe->CancelInvoke("Ping");
  EXPECT_FALSE(probe->IsInvoking("Ping"));
  EXPECT_TRUE(probe->IsInvoking("ActivateSelf"));
  probe->CancelInvoke();
  EXPECT_FALSE(probe->IsInvoking("ActivateSelf"));

  probe->Invoke("Ping", 0.1f);
  engine.Destroy(probe);
  // The probe may be gone after these frames, so the journal is counted rather than its own ping
  // count.
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p:ping"), 0);
}

TEST_F(DelayedCalls, DueCallsRunInOrderOfDueTime) {
  Entity* other = engine.CreateEntity("Other");
  auto* second = other->AddComponent<Probe>();
  second->label = "q";
  // Calls are queued in reverse of their due times and both fall due in the one 0.5 s frame, so
  // queueing order would give q first.
  second->Invoke("Ping", 0.2f);
  probe->Invoke("Ping", 0.1f);
  Journal().clear();
  engine.Frame(0.5f);
  std::vector<std::string> pings;
  for (const auto& e : Journal()) {
    if (e.ends_with(":ping")) pings.push_back(e);
  }
  EXPECT_EQ(pings, (std::vector<std::string>{"p:ping", "q:ping"}));
}

TEST_F(DelayedCalls, UnknownNameIsReportedAndIgnored) {
  probe->Invoke("NoSuchThing", 0.0f);
  EXPECT_FALSE(probe->IsInvoking("NoSuchThing"));
}

}  // namespace
}  // namespace grondel::testing
