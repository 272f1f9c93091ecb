// The conductor of the eyes in the sky, with eyes that play the designer's eye controller: when each eye
// shows, opens, moves and closes, what a request does in each state, and where a shown eye starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/FuryEye.h"
#include "effects/FuryEyes.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Asset.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel::testing {
namespace {

using State = FuryEyes::State;

/// What happened, and when (seconds after the show order).
struct Event {
  double time;
  std::string what;
};

class FuryEyesTimeline : public ::testing::Test {
 protected:
  // A step that adds up exactly, so that a delay of a whole number of steps ends on a step.
  static constexpr float DT = 1.0f / 128.0f;
  static constexpr int EYES = 4;

  void SetUp() override {
    Random::Seed(11);
    Entity* root = engine_.CreateEntity("Fury Eyes");
    conductor_ = root->AddComponent<FuryEyes>();
    for (int i = 0; i < EYES; ++i) {
      Entity* e = engine_.CreateEntity("Eye " + std::to_string(i), root);
      e->SetLocalPosition({-60.0f + 40.0f * static_cast<float>(i), 30.0f, 20.0f});
      e->AddComponent<SpriteRenderer>();
      auto* animator = e->AddComponent<Animator>();
      animator->SetController(Assets::Find<AnimatorController>("FuryEye"));
      conductor_->eyes.push_back(Ref<FuryEye>(e->AddComponent<FuryEye>()));
      e->SetActive(false);
      eyes_.push_back(e);
    }
    ASSERT_NE(Assets::Find<AnimatorController>("FuryEye"), nullptr);
    Step();
  }

  void Step() {
    engine_.Frame(DT);
    Record();
  }
  /// Runs to `seconds` after the start of the show order.
  void RunTo(double seconds) {
    while (Time::Now() - start_ < seconds - 1e-6) Step();
  }
  void Show() {
    if (start_ < 0.0) start_ = Time::Now();
    conductor_->ShowEyes();
    Record();
  }

  void Record() {
    const double t = start_ < 0.0 ? 0.0 : Time::Now() - start_;
    if (conductor_->GetState() != lastState_) {
      lastState_ = conductor_->GetState();
      log_.push_back({t, "state " + std::to_string(static_cast<int>(lastState_))});
    }
    lastEyeStates_.resize(eyes_.size());
    for (size_t i = 0; i < eyes_.size(); ++i) {
      const auto* animator = eyes_[i]->GetComponent<Animator>();
      const std::string now = eyes_[i]->IsActiveSelf() ? animator->CurrentStateName() : "off";
      if (now != lastEyeStates_[i]) {
        lastEyeStates_[i] = now;
        log_.push_back({t, "eye " + std::to_string(i) + " " + now});
      }
    }
  }

  /// The times of the events of that text, in order.
  std::vector<double> Times(const std::string& what) const {
    std::vector<double> out;
    for (const Event& e : log_) {
      if (e.what == what) out.push_back(e.time);
    }
    return out;
  }
  std::vector<double> EyeTimes(const std::string& animatorState) const {
    std::vector<double> out;
    for (int i = 0; i < EYES; ++i) {
      for (double t : Times("eye " + std::to_string(i) + " " + animatorState)) out.push_back(t);
    }
    return out;
  }
  /// A delayed call runs in the first step at or after the moment it is due, and the next call of a chain
  /// is scheduled from there: after `links` chained delays the event may come up to that many steps late,
  /// never early.
  static ::testing::AssertionResult Due(double t, double expected, int links) {
    if (t >= expected - 1e-6 && t <= expected + links * DT + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << t << " s, due at " << expected << " s after " << links << " delays";
  }
  static std::string StateText(State s) { return "state " + std::to_string(static_cast<int>(s)); }
  double First(State s) const {
    const auto t = Times(StateText(s));
    return t.empty() ? -1.0 : t.front();
  }

  Engine engine_;
  FuryEyes* conductor_ = nullptr;
  std::vector<Entity*> eyes_;
  std::vector<Event> log_;
  std::vector<std::string> lastEyeStates_;
  State lastState_ = State::Hidden;
  double start_ = -1.0;
};

TEST_F(FuryEyesTimeline, WithTheDefaultsTheEyesShowOpenAtHalfASecondAndFirstMoveTwoToFourSecondsAfterOpening) {
  for (Entity* e : eyes_) EXPECT_FALSE(e->IsActiveSelf()) << "hidden eyes are switched off";
  Show();
  EXPECT_EQ(conductor_->GetState(), State::Showing);
  RunTo(6.0);

  const auto shown = EyeTimes("Show");
  ASSERT_EQ(shown.size(), static_cast<size_t>(EYES)) << "each eye shows once";
  for (double t : shown) EXPECT_LE(t, 0.3 + DT + 1e-6);
  EXPECT_TRUE(Due(First(State::Opening), 0.5, 1));
  // Each eye's open order lies within the open delay; the set counts as open after exactly that delay.
  for (double t : EyeTimes("Opening")) {
    EXPECT_GE(t, 0.5 - 1e-6);
    EXPECT_LE(t, 0.65 + 2 * DT + 1e-6);
  }
  EXPECT_EQ(EyeTimes("Opening").size(), static_cast<size_t>(EYES));
  EXPECT_TRUE(Due(First(State::Open), 0.65, 2));
  const auto moves = EyeTimes("Move");
  ASSERT_FALSE(moves.empty()) << "the eyes move within six seconds";
  double firstMove = moves.front();
  for (double t : moves) firstMove = std::min(firstMove, t);
  EXPECT_GE(firstMove, 0.65 + 2.0 - 1e-6);
  EXPECT_LE(firstMove, 0.65 + 4.0 + 0.15 + 4 * DT + 1e-6);
  EXPECT_EQ(conductor_->GetState(), State::Open);
  EXPECT_TRUE(Times(StateText(State::Closing)).empty());
}

TEST_F(FuryEyesTimeline, AMoveComesEveryTwoToFourSecondsUntilTheEyesClose) {
  Show();
  RunTo(30.0);
  // The conductor's move orders: the earliest eye of each batch.
  std::vector<double> batches;
  for (double t : EyeTimes("Move")) batches.push_back(t);
  std::sort(batches.begin(), batches.end());
  std::vector<double> starts;
  for (double t : batches) {
    if (starts.empty() || t - starts.back() > 1.0) starts.push_back(t);
  }
  ASSERT_GE(starts.size(), 6u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 2.0 - 0.15 - DT - 1e-6);
    EXPECT_LE(starts[i] - starts[i - 1], 4.0 + 0.15 + 3 * DT + 1e-6);
  }
  conductor_->CloseEyes();
  const double closedAt = Time::Now() - start_;
  RunTo(closedAt + 10.0);
  for (double t : EyeTimes("Move")) EXPECT_LT(t, closedAt + 0.15 + 2 * DT + 1e-6) << "no move order after the close";
  EXPECT_EQ(conductor_->GetState(), State::Hidden);
  for (Entity* e : eyes_) EXPECT_FALSE(e->IsActiveSelf()) << "the closing clip's end switched the eye off";
}

TEST_F(FuryEyesTimeline, ACloseDuringShowingLetsTheOpeningRunThenClosesAndHidesAtNinetyFiveHundredths) {
  Show();
  RunTo(0.2);
  conductor_->CloseEyes();
  EXPECT_EQ(conductor_->GetState(), State::Showing);
  EXPECT_TRUE(conductor_->IsCloseRequested());
  RunTo(2.0);
  EXPECT_TRUE(Due(First(State::Opening), 0.5, 1)) << "the opening still runs";
  EXPECT_EQ(EyeTimes("Opening").size(), static_cast<size_t>(EYES));
  EXPECT_EQ(First(State::Open), -1.0) << "never counts as open";
  EXPECT_TRUE(Due(First(State::Closing), 0.65, 2));
  EXPECT_TRUE(Due(First(State::Hidden), 0.95, 3));
  EXPECT_FALSE(conductor_->IsCloseRequested());
  EXPECT_EQ(EyeTimes("Closing").size(), static_cast<size_t>(EYES));
  for (Entity* e : eyes_) EXPECT_FALSE(e->IsActiveSelf());
}

TEST_F(FuryEyesTimeline, AShowDuringClosingShowsAgainRightAfterTheSetClosesWithoutPassingThroughHidden) {
  Show();
  RunTo(1.0);
  ASSERT_EQ(conductor_->GetState(), State::Open);
  conductor_->CloseEyes();
  ASSERT_EQ(conductor_->GetState(), State::Closing);
  RunTo(1.1);
  conductor_->ShowEyes();
  EXPECT_TRUE(conductor_->IsShowRequested());
  EXPECT_EQ(conductor_->GetState(), State::Closing);
  RunTo(3.0);
  EXPECT_TRUE(Times(StateText(State::Hidden)).empty()) << "straight from Closing to Showing";
  const auto showing = Times(StateText(State::Showing));
  ASSERT_EQ(showing.size(), 2u);
  EXPECT_TRUE(Due(showing.back(), 1.0 + 0.3, 2));
  EXPECT_TRUE(Due(Times(StateText(State::Opening)).back(), 1.3 + 0.5, 3));
  EXPECT_FALSE(conductor_->IsShowRequested());
  EXPECT_EQ(conductor_->GetState(), State::Open);
  for (Entity* e : eyes_) EXPECT_TRUE(e->IsActiveSelf());
}

// A request in each state: carried out, remembered as a flag or ignored.
TEST_F(FuryEyesTimeline, EachRequestIsCarriedOutRememberedOrIgnoredByState) {
  struct Case {
    double at;
    bool show;  // or a close
    State stateBefore;
    State stateAfter;
    bool showFlag;
    bool closeFlag;
  };
  // One show at 0; the run is Showing until 0.5, Opening until 0.65, then Open.
  const Case cases[] = {
      {0.1, true, State::Showing, State::Showing, false, false},
      {0.55, true, State::Opening, State::Opening, false, false},
      {1.0, true, State::Open, State::Open, false, false},
  };
  Show();
  for (const Case& c : cases) {
    RunTo(c.at);
    ASSERT_EQ(conductor_->GetState(), c.stateBefore) << c.at;
    if (c.show) conductor_->ShowEyes(); else conductor_->CloseEyes();
    EXPECT_EQ(conductor_->GetState(), c.stateAfter) << c.at;
    EXPECT_EQ(conductor_->IsShowRequested(), c.showFlag) << c.at;
    EXPECT_EQ(conductor_->IsCloseRequested(), c.closeFlag) << c.at;
  }
  EXPECT_EQ(Times(StateText(State::Showing)).size(), 1u) << "the shows while shown changed nothing";
  // Closes while closing or hidden are ignored.
  conductor_->CloseEyes();
  EXPECT_EQ(conductor_->GetState(), State::Closing);
  conductor_->CloseEyes();
  EXPECT_FALSE(conductor_->IsCloseRequested());
  RunTo(2.0);
  EXPECT_EQ(conductor_->GetState(), State::Hidden);
  conductor_->CloseEyes();
  EXPECT_FALSE(conductor_->IsCloseRequested());
  EXPECT_EQ(conductor_->GetState(), State::Hidden);
}

TEST_F(FuryEyesTimeline, AShowAfterAPendingCloseIsLostAndTheEyesStayHidden) {
  Show();
  RunTo(0.2);
  conductor_->CloseEyes();
  RunTo(0.3);
  conductor_->ShowEyes();
  EXPECT_FALSE(conductor_->IsShowRequested()) << "a show while showing is ignored, even with a close pending";
  RunTo(0.6);
  conductor_->ShowEyes();
  EXPECT_FALSE(conductor_->IsShowRequested());
  RunTo(5.0);
  EXPECT_EQ(conductor_->GetState(), State::Hidden);
  EXPECT_TRUE(Due(First(State::Hidden), 0.95, 3));
  for (Entity* e : eyes_) EXPECT_FALSE(e->IsActiveSelf());
}

TEST_F(FuryEyesTimeline, EveryShowStartsEachEyeFromItsBasePositionAndTheDriftNeverAccumulates) {
  std::vector<float> startX;
  for (Entity* e : eyes_) startX.push_back(e->LocalPosition().x);
  for (int fury = 0; fury < 3; ++fury) {
    const double t0 = fury * 10.0;
    if (fury == 0) Show();
    else {
      RunTo(t0);
      ASSERT_EQ(conductor_->GetState(), State::Hidden);
      conductor_->ShowEyes();
    }
    // Just after every eye has shown, each is at its base position less a few frames of drift.
    RunTo(t0 + 0.3 + 2 * DT);
    for (int i = 0; i < EYES; ++i) {
      const FuryEye* eye = eyes_[i]->GetComponent<FuryEye>();
      EXPECT_TRUE(eye->hasBasePosition);
      EXPECT_EQ(eye->basePosition.x, startX[i]);
      EXPECT_GE(eye->effectiveSpeed, 0.5f);
      EXPECT_LE(eye->effectiveSpeed, 1.5f);
      EXPECT_LE(eyes_[i]->LocalPosition().x, startX[i]);
      EXPECT_GE(eyes_[i]->LocalPosition().x, startX[i] - eye->effectiveSpeed * (0.3f + 3 * DT));
    }
    // Four seconds of drift to the left at its own speed.
    RunTo(t0 + 4.3);
    for (int i = 0; i < EYES; ++i) {
      const FuryEye* eye = eyes_[i]->GetComponent<FuryEye>();
      EXPECT_NEAR(startX[i] - eyes_[i]->LocalPosition().x, eye->effectiveSpeed * 4.0f, eye->effectiveSpeed * 0.35f);
    }
    conductor_->CloseEyes();
  }
}

TEST(FuryEyesWithoutEyes, AnEmptyArrayStillRunsTheStatesAndTheirSchedules) {
  Engine engine;
  Random::Seed(5);
  auto* conductor = engine.CreateEntity("Fury Eyes")->AddComponent<FuryEyes>();
  engine.Frame(0.01f);
  const double t0 = Time::Now();
  const auto runTo = [&](double s) {
    while (Time::Now() - t0 < s - 1e-6) engine.Frame(0.01f);
  };
  conductor->ShowEyes();
  EXPECT_EQ(conductor->GetState(), State::Showing);
  runTo(0.55);
  EXPECT_EQ(conductor->GetState(), State::Opening);
  runTo(0.7);
  EXPECT_EQ(conductor->GetState(), State::Open);
  EXPECT_TRUE(conductor->IsInvoking("MoveEyes"));
  runTo(10.0);
  EXPECT_TRUE(conductor->IsInvoking("MoveEyes")) << "the moves go on rescheduling themselves";
  conductor->CloseEyes();
  EXPECT_FALSE(conductor->IsInvoking("MoveEyes"));
  EXPECT_EQ(conductor->GetState(), State::Closing);
  runTo(10.35);
  EXPECT_EQ(conductor->GetState(), State::Hidden);
}

}  // namespace
}  // namespace grondel::testing
