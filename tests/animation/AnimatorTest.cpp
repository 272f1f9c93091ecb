#include <gtest/gtest.h>

#include <algorithm>

#include "animation/AnimationTestSupport.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel::testing {
namespace {

// Loop4: 4 frames at 10 fps (0.4 s), looping, events A at the start, B at 0.2 s, C at the end.
// Once5: 5 frames at 10 fps (0.5 s), one-shot, A at the start, B at the end.
constexpr const char* ANIMATIONS = R"({
  "clips": [
    {"name": "Loop4", "frameRate": 10, "loop": true, "frames": ["f0", "f1", "f2", "f3"],
     "events": [{"time": 0.4, "operation": "C"}, {"frame": 0, "operation": "A"}, {"frame": 2, "operation": "B"}]},
    {"name": "Once5", "frameRate": 10, "frames": ["f0", "f1", "f2", "f3", "f4"],
     "events": [{"frame": 0, "operation": "A"}, {"time": 0.5, "operation": "B"}]},
    {"name": "Still", "frameRate": 10, "loop": true, "frames": ["f9"]}
  ],
  "controllers": [{
    "name": "Test",
    "parameters": [
      {"name": "Ground", "type": "Bool", "default": true},
      {"name": "Hit", "type": "Trigger"},
      {"name": "speed", "type": "Float", "default": 1},
      {"name": "Combo", "type": "Int"}
    ],
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Still", "tag": "Calm", "transitions": [
        {"to": "Air", "conditions": [{"parameter": "Ground", "mode": "IfNot"}]},
        {"to": "Attack", "conditions": [{"parameter": "Hit", "mode": "If"}]}
      ]},
      {"name": "Air", "clip": "Loop4", "tag": "Jump", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Ground", "mode": "If"}]}
      ]},
      {"name": "Attack", "clip": "Once5", "tag": "Attack", "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Run", "clip": "Loop4", "speedParameter": "speed", "transitions": [
        {"to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Combo", "mode": "Equals", "threshold": 3}]}
      ]}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test, public AnimatorFixture {
 protected:
  void SetUp() override {
    LoadAnimations(ANIMATIONS);
    MakeAnimator("Test");
  }
  std::string State() const { return animator->CurrentStateName(); }
};

TEST_F(AnimatorTest, Animator_TransitionsFollowABool) {
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  animator->SetBool("Ground", false);
  Frames(1);
  EXPECT_EQ(State(), "Air");
  Frames(5);
  EXPECT_EQ(State(), "Air") << "the condition still holds, but Air has no transition for it";
  animator->SetBool("Ground", true);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, Animator_TriggerFiresOnce) {
  animator->SetTrigger("Hit");
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  Frames(1, 0.1f);
  EXPECT_EQ(State(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("Hit")) << "the transition consumes its trigger";

  // Attack leaves by its exit time back to Idle, where a trigger left set would start it again.
  Frames(6, 0.1f);
  EXPECT_EQ(State(), "Idle");
  Frames(10, 0.1f);
  EXPECT_EQ(State(), "Idle");

  animator->SetTrigger("Hit");
  animator->ResetTrigger("Hit");
  Frames(1, 0.1f);
  EXPECT_EQ(State(), "Idle") << "a reset trigger fires nothing";
  animator->SetTrigger("Hit");
  Frames(1, 0.1f);
  EXPECT_EQ(State(), "Attack");
}

TEST_F(AnimatorTest, Animator_OneShotLeavesAtItsExitTime) {
  animator->Play("Attack");
  Frames(5, 0.1f);  // the clip has just reached its end (0.5 s)
  EXPECT_EQ(State(), "Attack");
  EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-5f);
  Frames(1, 0.1f);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, Animator_LoopingExitTimeWaitsForThePointOfEachPass) {
  // Run loops over 0.4 s and may leave from half-way through a pass once Combo is 3.
  animator->Play("Run");
  animator->SetInteger("Combo", 3);
  Frames(3, 0.05f);  // 0.15 s: normalized 0.375
  EXPECT_EQ(State(), "Run");
  Frames(2, 0.05f);  // 0.25 s: past the exit point in the last frame
  EXPECT_EQ(State(), "Idle");

  // Set in the early part of a later pass, the condition waits for that pass's exit point.
  animator->Play("Run", 0, 0.0f);
  animator->SetInteger("Combo", 0);
  Frames(6, 0.05f);  // 0.3 s: past the exit point of the first pass
  animator->SetInteger("Combo", 3);
  Frames(1, 0.05f);  // in the window of the first pass, which still counts
  EXPECT_EQ(State(), "Idle");

  animator->Play("Run");
  animator->SetInteger("Combo", 0);
  Frames(9, 0.05f);  // 0.45 s: early in the second pass
  animator->SetInteger("Combo", 3);
  Frames(1, 0.05f);
  EXPECT_EQ(State(), "Run");
  Frames(2, 0.05f);  // 0.6 s: the second pass's exit point is reached at the end of this frame
  EXPECT_EQ(State(), "Run");
  Frames(1, 0.05f);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, Animator_PlayingTheSameStateAgainRestartsIt) {
  animator->Play("Attack");
  Frames(3, 0.1f);
  EXPECT_NEAR(animator->NormalizedTime(), 0.6f, 1e-5f);
  recorder->calls.clear();
  animator->Play("Attack");
  EXPECT_EQ(animator->NormalizedTime(), 0.0f);
  Frames(1, 0.1f);
  EXPECT_EQ(recorder->Names(), std::vector<std::string>{"A"}) << "its start event fires again";

  // By hash, half-way in.
  animator->Play(Animator::StringToHash("Attack"), 0, 0.5f);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, Animator_ReportsTheCurrentStatesTag) {
  struct Case {
    const char* state;
    const char* tag;
  };
  for (const Case& c : {Case{"Idle", "Calm"}, Case{"Air", "Jump"}, Case{"Attack", "Attack"}, Case{"Run", ""}}) {
    animator->Play(c.state);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(c.state)) << c.state;
    EXPECT_EQ(info.nameHash, Animator::StringToHash(c.state));
    EXPECT_TRUE(info.IsTag(c.tag)) << c.state;
    EXPECT_EQ(animator->HasTag("Attack"), std::string(c.tag) == "Attack") << c.state;
  }
}

TEST_F(AnimatorTest, Animator_FiresEventsOnTheFrameTheirTimeIsReached) {
  animator->Play("Run");  // Loop4
  const long start = Time::FrameCount();
  Frames(48);  // two passes at 60 frames a second
  std::vector<std::pair<std::string, long>> got;
  for (const auto& c : recorder->calls) got.emplace_back(c.name, c.frame - start);
  // Each pass fires A, B and C once; C at the end of one pass comes before A at the start of the next.
  const std::vector<std::pair<std::string, long>> expected = {{"A", 1},  {"B", 12}, {"C", 24}, {"A", 24},
                                                              {"B", 36}, {"C", 48}, {"A", 48}};
  EXPECT_EQ(got, expected);
}

TEST_F(AnimatorTest, Animator_LongFrameFiresEverySkippedEventOnceInOrder) {
  animator->Play("Run");
  Frames(1, 1.0f);  // 2.5 passes in one frame
  EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A", "B"}));

  recorder->calls.clear();
  animator->Play("Attack");  // one-shot: its events once, however long the frames
  Frames(1, 2.0f);
  Frames(3, 1.0f);
  EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(AnimatorTest, Animator_EventThatPlaysAnotherStateEndsTheOldStatesEvents) {
  recorder->playOnB = "Idle";
  animator->Play("Run");
  Frames(1, 1.0f);
  EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, Animator_PlaysAtTheSpeedOfStateParameterAnimatorAndTimeScale) {
  struct Case {
    float parameter;
    float animatorSpeed;
    float timeScale;
    float expected;  // normalized time of Run (0.4 s a pass) after 0.1 s
  };
  for (const Case& c : {Case{1, 1, 1, 0.25f}, Case{2, 1, 1, 0.5f}, Case{2, 0.5f, 1, 0.25f}, Case{1, 1, 0.5f, 0.125f},
                        Case{1, 1, 0, 0.0f}, Case{0, 1, 1, 0.0f}, Case{-1, 1, 1, 0.0f}}) {
    Time::SetTimeScale(c.timeScale);
    animator->speed = c.animatorSpeed;
    animator->SetFloat("speed", c.parameter);
    animator->Play("Run");
    Frames(4, 0.025f);
    EXPECT_NEAR(animator->NormalizedTime(), c.expected, 1e-5f)
        << "parameter " << c.parameter << ", animator " << c.animatorSpeed << ", time scale " << c.timeScale;
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().speed, std::max(0.0f, c.parameter * c.animatorSpeed), 1e-6f);
  }
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, Animator_ShowsEachFrameOnTheSpriteRenderer) {
  const auto* renderer = entity->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sprite, Assets::Find<Sprite>("f9")) << "the default state shows at once";
  animator->Play("Run");
  EXPECT_EQ(renderer->sprite, Assets::Find<Sprite>("f0"));
  const char* expected[] = {"f0", "f1", "f2", "f3", "f0", "f1"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(renderer->sprite, Assets::Find<Sprite>(expected[i])) << "at " << i * 0.1 << " s";
    EXPECT_EQ(animator->CurrentSprite(), renderer->sprite);
    Frames(6);  // 0.1 s
  }

  // A one-shot clip holds its last frame.
  animator->Play("Attack");
  Frames(1, 1.0f);
  EXPECT_EQ(renderer->sprite, Assets::Find<Sprite>("f4"));
}

TEST_F(AnimatorTest, Animator_StartsOverWhenSwitchedBackOn) {
  animator->Play("Attack");
  animator->SetBool("Ground", false);
  entity->SetActive(false);
  entity->SetActive(true);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator->GetBool("Ground"));

  animator->keepStateOnDisable = true;
  animator->Play("Attack");
  entity->SetActive(false);
  Frames(3);
  entity->SetActive(true);
  EXPECT_EQ(State(), "Attack");
}

TEST_F(AnimatorTest, Animator_ReportsUnknownNamesOnceAndIgnoresThem) {
  Log::Capture(true);
  for (int i = 0; i < 3; ++i) {
    animator->SetBool("Missing", true);
    animator->SetFloat("Ground", 1.0f);  // a Bool, not a Float
    animator->Play("Nowhere");
    Frames(1);
  }
  const std::string log = Log::Captured();
  Log::Capture(false);
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("no Bool parameter \"Missing\""), 1u) << log;
  EXPECT_EQ(count("\"Ground\" of animator controller \"Test\" is a Bool, not a Float"), 1u) << log;
  EXPECT_EQ(count("no state \"Nowhere\""), 1u) << log;
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator->GetBool("Ground"));
}

TEST(AnimatorEvents, Animator_EventNoComponentTakesIsReportedOnce) {
  AnimatorFixture f;
  f.LoadAnimations(R"({
    "clips": [{"name": "Beat", "frameRate": 10, "loop": true, "frames": ["f0", "f1"],
               "events": [{"frame": 1, "operation": "OnElsewhere"}, {"frame": 0, "operation": "A"}]}],
    "controllers": [{"name": "Beat", "defaultState": "Beat", "states": [{"name": "Beat", "clip": "Beat"}]}]
  })");
  Log::Capture(true);
  f.MakeAnimator("Beat");
  f.Frames(60);
  const std::string log = Log::Captured();
  Log::Capture(false);
  // The operation exists on another kind of component, so the file loads; this entity cannot take it.
  const size_t first = log.find("\"OnElsewhere\"");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("no component of entity \"Animated\""), std::string::npos) << log;
  EXPECT_EQ(log.find("\"OnElsewhere\"", first + 1), std::string::npos) << log;
  EXPECT_EQ(f.recorder->calls.size(), 6u) << "the other event still fires each pass";
}

TEST(AnimatorStringToHash, Animator_NameHashIsStable) {
  // Kept once at set-up by game code, so it must never change between runs or builds.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_NE(Animator::StringToHash("Attack1"), Animator::StringToHash("Attack2"));
  static_assert(Animator::StringToHash("Run") == HashAnimationName("Run"));
}

}  // namespace
}  // namespace grondel::testing
