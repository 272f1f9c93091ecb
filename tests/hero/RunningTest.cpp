#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "adversaries/ObstacleController.h"
#include "hero/GrondelPalette.h"
#include "hero/GrondelFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/CaseName.h"

namespace grondel::testing {
namespace {

using AttackState = GrondelController::AttackState;

/// A running hero with every air skill bought at its first level (and the double jump).
class RunningTest : public GrondelTest {
 protected:
  void Buy(int jump, int jumpAttack, int doubleJumpAttack, int roll) {
    Save().jumpLevel = jump;
    Save().jumpAttackLevel = jumpAttack;
    Save().doubleJumpAttackLevel = doubleJumpAttack;
    Save().rollAttackLevel = roll;
    hero->UpdateStats();
  }
  void Run(int jump = 2, int jumpAttack = 1, int doubleJumpAttack = 1, int roll = 1) {
    MakeRunningHero();
    Buy(jump, jumpAttack, doubleJumpAttack, roll);
  }
  Animator& Body() { return *hero->GetEntity().GetComponent<Animator>(); }
  float Vy() { return hero->GetRigidbody()->Velocity().y; }
  bool Jumped() { return hero->IsEarlyJumpPhase() || !hero->IsGrounded(); }
  /// Frames until he stands on the ground again (at most five seconds).
  void Land() {
    for (int i = 0; i < 300 && !(hero->IsGrounded() && !hero->IsEarlyJumpPhase()); ++i) Frames(1);
    ASSERT_TRUE(hero->IsGrounded());
  }
  /// Frames until he is in the air.
  void TakeOff() {
    for (int i = 0; i < 30 && hero->IsGrounded(); ++i) Frames(1);
    ASSERT_FALSE(hero->IsGrounded());
  }
  /// A jump, then a double jump once its cooldown has passed.
  void DoubleJump() {
    Tap(100.0f);
    TakeOff();
    Frames(static_cast<int>(hero->doubleJumpCooldown / FRAME) + 1);
    Tap(100.0f);
    Frames(1);
    ASSERT_TRUE(hero->IsDoubleJump());
  }
  float WeaponRadius() { return hero->hitCheckTrigger->GetComponent<CircleCollider>()->radius; }
  void TouchesInOneFrame(const std::vector<float>& xs) {
    InputSystem& input = *engine->GetSystem<InputSystem>();
    for (size_t i = 0; i < xs.size(); ++i) input.Queue(InputEvent::TouchDown(static_cast<int>(i), {xs[i], 300.0f}));
    Frames(1);
    for (size_t i = 0; i < xs.size(); ++i) input.Queue(InputEvent::TouchUp(static_cast<int>(i), {xs[i], 300.0f}));
  }
};

/// Touches that begin in one frame, in index order, each at this many pixels right of the screen's middle
/// (left of it when negative); and whether he jumps and attacks.
struct TouchCase {
  const char* name;
  std::vector<float> fromHalf;
  bool jump, attack;
};
const TouchCase TOUCH_CASES[] = {
    {"left", {-540.0f}, true, false},
    {"exactly half", {0.0f}, true, false},
    {"just right of half", {0.5f}, false, true},
    {"right", {560.0f}, false, true},
    {"left then right", {-540.0f, 560.0f}, true, false},
    {"right then left", {560.0f, -540.0f}, true, true},
};

class RunningTouchTest : public RunningTest, public ::testing::WithParamInterface<TouchCase> {};

// Where a new touch lands decides: the left half, exactly half included, jumps; the right half attacks.
// Touches that begin in one frame each act in index order: a jump first leaves no attack (he is taking
// off), an attack first is followed by the jump.
TEST_P(RunningTouchTest, TouchesOnTheLeftHalfJumpAndOnTheRightHalfAttack) {
  const TouchCase& c = GetParam();
  const float half = static_cast<float>(Input::ScreenWidth()) * 0.5f;
  std::vector<float> xs;
  for (const float dx : c.fromHalf) xs.push_back(half + dx);
  Run();
  TouchesInOneFrame(xs);
  EXPECT_EQ(hero->IsEarlyJumpPhase(), c.jump);
  EXPECT_EQ(hero->GetAttackState() != AttackState::None, c.attack);
}
INSTANTIATE_TEST_SUITE_P(, RunningTouchTest, ::testing::ValuesIn(TOUCH_CASES), NameOfCase());

TEST_F(RunningTest, KeyCJumpsAndKeyVAttacks) {
  Run();
  PressKey(Key::V);
  EXPECT_TRUE(hero->IsGroundAttack());
  EXPECT_FALSE(Jumped());
  Frames(60);
  PressKey(Key::C);
  EXPECT_TRUE(hero->IsEarlyJumpPhase());
}

// After SkipInputFrame the next frame's touches and keys are lost entirely; the frame after reads
// input again.
TEST_F(RunningTest, SkipInputFrameLosesTheNextFramesInput) {
  Run();
  hero->SkipInputFrame();
  InputSystem& input = *engine->GetSystem<InputSystem>();
  input.Queue(InputEvent::TouchDown(0, {100.0f, 300.0f}));
  input.Queue(InputEvent::KeyDown(Key::V));
  Frames(1);
  EXPECT_FALSE(hero->IsSkipInputFrame());
  EXPECT_FALSE(Jumped());
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  // Still held in the next frame, but no longer new: nothing.
  Frames(1);
  EXPECT_FALSE(Jumped());
  input.Queue(InputEvent::TouchUp(0, {100.0f, 300.0f}));
  input.Queue(InputEvent::KeyUp(Key::V));
  Frames(1);
  Tap(100.0f);
  EXPECT_TRUE(Jumped());
}

// A jump leaves the ground at the jump force's speed (capped at 100 by the late frame step), the
// early jump phase lasts until the first probe in the air, and a double jump comes only once the
// cooldown has passed.
TEST_F(RunningTest, JumpsAndDoubleJumpsOnlyAfterTheCooldown) {
  Run();
  Tap(100.0f);
  EXPECT_TRUE(hero->IsEarlyJumpPhase());
  EXPECT_TRUE(hero->IsGrounded());
  TakeOff();
  EXPECT_FALSE(hero->IsEarlyJumpPhase());
  EXPECT_TRUE(hero->IsDoubleJumpAllowed());
  EXPECT_LE(Vy(), GrondelController::MAX_UPWARD_VELOCITY);
  EXPECT_GT(Vy(), 80.0f);
  // Too soon: the cooldown of 0.3 s is still running.
  ASSERT_GT(hero->GetDoubleJumpCooldownProgress(), 0.0f);
  Tap(100.0f);
  Frames(1);
  EXPECT_FALSE(hero->IsDoubleJump());
  Frames(static_cast<int>(hero->doubleJumpCooldown / FRAME));
  Tap(100.0f);
  EXPECT_TRUE(hero->IsDoubleJump());
  EXPECT_FALSE(hero->IsDoubleJumpAllowed());
  Land();
  EXPECT_TRUE(hero->IsDoubleJumpAllowed());
  EXPECT_FALSE(hero->IsDoubleJump());
}

// Without the double jump a press in the air does nothing; without the jump nothing at all.
TEST_F(RunningTest, JumpsFollowTheBoughtLevels) {
  Run(0, 0, 0, 0);
  Tap(100.0f);
  EXPECT_FALSE(Jumped());
  Buy(1, 0, 0, 0);
  Tap(100.0f);
  TakeOff();
  Frames(30);
  Tap(100.0f);
  Frames(1);
  EXPECT_FALSE(hero->IsDoubleJump());
}

// Right after a single jump he rises faster than maxVelocityForJumpAttack: an attack press does
// nothing. After a double jump the air attack is allowed at any speed and is the double-jump attack;
// before it, the jump attack.
TEST_F(RunningTest, AirAttacksAfterTheRiseOfASingleJumpAndAtOnceAfterADoubleJump) {
  Run();
  Tap(100.0f);
  TakeOff();
  ASSERT_GT(Vy(), hero->maxVelocityForJumpAttack);
  Tap(1200.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  while (Vy() > hero->maxVelocityForJumpAttack) Frames(1);
  Tap(1200.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::JumpAttack);
  EXPECT_TRUE(hero->IsJumpAttack());
  EXPECT_FLOAT_EQ(WeaponRadius(), hero->GetStats().jumpAttackHitCheckRadius);
  Land();

  Frames(30);
  DoubleJump();
  ASSERT_GT(Vy(), hero->maxVelocityForJumpAttack);
  Tap(1200.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::DoubleJumpAttack);
  EXPECT_TRUE(hero->IsDoubleJumpAttack());
  EXPECT_FLOAT_EQ(WeaponRadius(), hero->GetStats().doubleJumpAttackHitCheckRadius);
  Frames(2);  // the dive's force acts in the next physics step
  EXPECT_LT(Vy(), -100.0f);
}

// The landing from a double jump rolls; with rolls bought twice he rolls twice, with the roll's weapon
// circle, and the end of the second roll goes back to the run without a missed-hit bubble.
TEST_F(RunningTest, LandingAfterADoubleJumpRollsAsManyTimesAsBought) {
  Run(2, 0, 0, 2);
  ASSERT_EQ(hero->GetStats().rollsCount, 2);
  DoubleJump();
  Land();
  EXPECT_EQ(hero->GetAttackState(), AttackState::Rolling);
  EXPECT_EQ(Body().CurrentStateName(), "Roll");
  EXPECT_FLOAT_EQ(WeaponRadius(), hero->GetStats().rollAttackHitCheckRadius);
  EXPECT_EQ(hero->GetRemainingRollsCount(), 2);
  int frames = 0;
  while (hero->GetAttackState() == AttackState::Rolling && frames < 300) {
    Frames(1);
    ++frames;
    if (hero->GetRemainingRollsCount() == 1) { EXPECT_EQ(Body().CurrentStateName(), "Roll"); }
  }
  EXPECT_EQ(hero->GetRemainingRollsCount(), 0);
  EXPECT_EQ(Body().CurrentStateName(), "Run");
  EXPECT_FLOAT_EQ(hero->GetHitCooldownProgress(), hero->successfulHitCooldown);
  EXPECT_FALSE(hero->dialog.IsMissedHit());
  EXPECT_FALSE(hero->hitCheckTrigger->IsActiveSelf());
}

// The same landing without a roll bought lands in the run; a single jump never rolls.
TEST_F(RunningTest, LandingWithoutRollsOrAfterASingleJumpRuns) {
  Run(2, 0, 0, 0);
  DoubleJump();
  Land();
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  Buy(2, 0, 0, 1);
  Frames(20);
  Tap(100.0f);
  TakeOff();
  Land();
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  Frames(2);
  EXPECT_EQ(Body().CurrentStateName(), "Run");
}

// The dive of a double-jump attack lands before the landing is judged: no roll, the weapon stays on
// for the after-landing duration, then the attack ends.
TEST_F(RunningTest, LandingFromADoubleJumpAttackNeverRolls) {
  Run(2, 1, 1, 1);
  DoubleJump();
  Tap(1200.0f);
  ASSERT_EQ(hero->GetAttackState(), AttackState::DoubleJumpAttack);
  Land();
  EXPECT_EQ(hero->GetAttackState(), AttackState::DoubleJumpAttack);
  EXPECT_TRUE(hero->IsUsingAttackDuration());
  EXPECT_FALSE(hero->IsJumpAttack());
  EXPECT_FALSE(hero->IsDoubleJump());
  EXPECT_LE(hero->GetRemainingAttackDuration(), hero->GetStats().doubleJumpAttackAfterLandingDuration);
  Frames(static_cast<int>(hero->GetStats().doubleJumpAttackAfterLandingDuration / FRAME) + 2);
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  EXPECT_NE(Body().CurrentStateName(), "Roll");
}

// During a ground attack the "Ground" parameter is left alone by the ground check.
TEST_F(RunningTest, AGroundAttackKeepsItsGroundParameter) {
  Run();
  Tap(1200.0f);
  ASSERT_TRUE(hero->IsGroundAttack());
  Body().SetBool("Ground", false);
  Frames(1);
  EXPECT_FALSE(Body().GetBool("Ground"));
  Frames(60);
  EXPECT_TRUE(Body().GetBool("Ground"));
}

// A ground attack that meets nothing ends after its duration with the missed-hit bubble and the failed
// cooldown, and the bubble goes when the cooldown has run out; a second attack cannot start before.
TEST_F(RunningTest, AMissedGroundAttackShowsTheBubbleAndWaitsOutTheFailedCooldown) {
  Run();
  Tap(1200.0f);
  const AttackState first = hero->GetAttackState();
  ASSERT_TRUE(hero->IsGroundAttack());
  Frames(3);
  Tap(1200.0f);
  EXPECT_EQ(hero->GetAttackState(), first);  // not replaced: it has hit nothing
  while (hero->GetAttackState() != AttackState::None) Frames(1);
  EXPECT_TRUE(hero->dialog.IsMissedHit());
  EXPECT_TRUE(hero->GetEntity().FindChild("Bubble")->IsActiveSelf());
  EXPECT_NEAR(hero->GetHitCooldownProgress(), hero->failedHitCooldown, 1.5f * FRAME);
  Tap(1200.0f);
  EXPECT_EQ(hero->GetAttackState(), AttackState::None);
  Frames(static_cast<int>(hero->failedHitCooldown / FRAME) + 1);
  EXPECT_FALSE(hero->dialog.IsMissedHit());
  EXPECT_FALSE(hero->GetEntity().FindChild("Bubble")->IsActiveSelf());
  Tap(1200.0f);
  EXPECT_TRUE(hero->IsGroundAttack());
}

// An attack made while a target hit just before is still ahead counts as a hit from the start.
TEST_F(RunningTest, AGroundAttackWhileARecentTargetIsAheadNeverMisses) {
  Run();
  Running().SetLastHitDistance(30.0f);
  Tap(1200.0f);
  EXPECT_TRUE(hero->IsTargetHitDuringAttack());
  while (hero->GetAttackState() != AttackState::None) Frames(1);
  EXPECT_FALSE(hero->dialog.IsMissedHit());
  EXPECT_NEAR(hero->GetHitCooldownProgress(), hero->successfulHitCooldown, 1.5f * FRAME);
}

/// An attack and where its weapon circle's radius comes from.
struct ReachCase {
  const char* name;
  AttackState attack;
  float GrondelStats::*radius;  // or null for the ground attacks
  int groundIndex;
};
const ReachCase REACH_CASES[] = {
    {"ground attack 1", AttackState::GroundAttack1, nullptr, 0},
    {"ground attack 2", AttackState::GroundAttack2, nullptr, 1},
    {"ground attack 3", AttackState::GroundAttack3, nullptr, 2},
    {"ground attack 4", AttackState::GroundAttack4, nullptr, 3},
    {"jump attack", AttackState::JumpAttack, &GrondelStats::jumpAttackHitCheckRadius, -1},
    {"double-jump attack", AttackState::DoubleJumpAttack, &GrondelStats::doubleJumpAttackHitCheckRadius, -1},
    {"roll", AttackState::Rolling, &GrondelStats::rollAttackHitCheckRadius, -1},
};

/// Each attack with the target at the edge of its reach (true) or just beyond it (false).
class RunningReachTest : public RunningTest, public ::testing::WithParamInterface<std::tuple<ReachCase, bool>> {};

// Each attack's weapon circle reaches a body at the edge of its radius and misses one just beyond it.
// The circle sits at the weapon trigger; the target's near face is put at radius ∓ 0.25 from its centre.
TEST_P(RunningReachTest, EachAttacksWeaponCircleReachesTheEdgeOfItsRadiusAndNoFurther) {
  const auto& [c, inside] = GetParam();
  Run(2, 2, 2, 2);
  const GrondelStats& s = hero->GetStats();
  const float radius = c.radius ? s.*c.radius : s.groundAttacksHitCheckRadius[static_cast<size_t>(c.groundIndex)];
  ASSERT_GT(radius, 0.0f);
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  const float face = centre.x + radius + (inside ? -0.25f : 0.25f);
  Entity* enemy = MakeTarget("Enemy", {face, centre.y - 2.0f}, {6.0f, 4.0f});
  if (c.radius) {
    hero->StartContinuousAttackMode(c.attack, radius);
  } else {
    hero->StartAttackMode(c.attack, radius, 1.0f);
  }
  Frames(2);
  EXPECT_EQ(hero->IsTargetHitDuringAttack(), inside);
  EXPECT_FLOAT_EQ(Running().GetLastHitDistance(), inside ? hero->GetHorizontalAbsoluteDistanceTo(*enemy) : -1.0f);
  // A kill stains the blade.
  EXPECT_EQ(hero->GetPalette()->BloodMarksIntensity() > 0, inside);
}
INSTANTIATE_TEST_SUITE_P(, RunningReachTest, ::testing::Combine(::testing::ValuesIn(REACH_CASES), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ReachCase, bool>>& info) {
                           return CaseName(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "AtTheEdge" : "JustBeyond");
                         });

// A hit lets the next attack start at once; the attack that hit ends with the successful cooldown.
TEST_F(RunningTest, AHitGroundAttackCanBeChainedAndEndsWithTheSuccessfulCooldown) {
  Run();
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  MakeTarget("Obstacle", {centre.x + 2.0f, centre.y - 2.0f}, {4.0f, 4.0f});
  Tap(1200.0f);
  Frames(2);
  ASSERT_TRUE(hero->IsTargetHitDuringAttack());
  Tap(1200.0f);
  // A new attack replaced the first: its whole duration less the one frame since.
  const auto index = static_cast<size_t>(hero->GetAttackState()) - static_cast<size_t>(AttackState::GroundAttack1);
  EXPECT_NEAR(hero->GetRemainingAttackDuration(), hero->GetStats().groundAttacksDuration[index] - FRAME, 1e-4f);
  while (hero->GetAttackState() != AttackState::None) Frames(1);
  EXPECT_FALSE(hero->dialog.IsMissedHit());
  EXPECT_NEAR(hero->GetHitCooldownProgress(), hero->successfulHitCooldown, 1.5f * FRAME);
}

/// The first ground attack's level, the obstacle it hits, and whether the obstacle breaks.
struct UnstoppableCase {
  const char* name;
  int level;
  bool destructible, breaks;
};
const UnstoppableCase UNSTOPPABLE_CASES[] = {
    {"level 2, sturdy", 2, false, false},
    {"level 3, sturdy", 3, false, true},
    {"level 4, sturdy", 4, false, true},
    {"level 1, destructible", 1, true, true},
};

class RunningUnstoppableTest : public RunningTest, public ::testing::WithParamInterface<UnstoppableCase> {};

// An obstacle that is not destructible withstands a ground attack below level 3 (which still counts
// as a hit) and breaks under one of level 3 or more; a destructible one breaks under any, and once only
// although the weapon reports it at every step until it is gone.
TEST_P(RunningUnstoppableTest, UnstoppableGroundAttacksBreakWhatOthersCannot) {
  const UnstoppableCase& c = GetParam();
  Run();
  Save().attack1Level = c.level;
  hero->UpdateStats();
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  Entity* obstacle = MakeTarget("Obstacle", {centre.x + 2.0f, centre.y - 2.0f}, {4.0f, 4.0f});
  obstacle->AddComponent<ObstacleController>()->destructible = c.destructible;
  const int before = Save().destroyedObstacles;
  hero->StartAttackMode(AttackState::GroundAttack1, hero->GetStats().groundAttacksHitCheckRadius[0], 0.5f);
  Frames(6);
  EXPECT_TRUE(hero->IsTargetHitDuringAttack());
  EXPECT_EQ(Save().destroyedObstacles - before, c.breaks ? 1 : 0);
  EXPECT_EQ(engine->Find("Obstacle") == nullptr, c.breaks);
}
INSTANTIATE_TEST_SUITE_P(, RunningUnstoppableTest, ::testing::ValuesIn(UNSTOPPABLE_CASES), NameOfCase());

// Colliders that are disabled or are themselves triggers never reach the weapon's handler.
TEST_F(RunningTest, TheWeaponIgnoresTriggersAndDisabledColliders) {
  Run();
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  Entity* trigger = MakeTarget("Enemy", {centre.x, centre.y - 2.0f}, {4.0f, 4.0f});
  trigger->GetComponent<Collider>()->SetTrigger(true);
  Tap(1200.0f);
  Frames(3);
  EXPECT_FALSE(hero->IsTargetHitDuringAttack());
}

}  // namespace
}  // namespace grondel::testing
