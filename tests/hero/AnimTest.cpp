#include <gtest/gtest.h>

#include "hero/GrondelFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"

namespace grondel::testing {
namespace {

class AnimTest : public GrondelTest {
 protected:
  void SetUp() override {
    GrondelTest::SetUp();
    MakeSeatedHero();
  }
  GrondelAnim& Anim() { return hero->anim; }
  Animator& Body() { return *hero->GetEntity().GetComponent<Animator>(); }
  Animator& Fx(int slot) { return *hero->GetEntity().FindChild(slot == 1 ? "WeaponFx" : "WeaponFx2")->GetComponent<Animator>(); }
};

// Ground-attack levels (1, 2, 3, 0): the first attack shows no effect, the second the first effect,
// the third both, the fourth none; each attack plays its own body state and effect state.
TEST_F(AnimTest, GroundAttacksShowTheEffectsTheirLevelsUnlock) {
  Save().attack1Level = 1;
  Save().attack2Level = 2;
  Save().attack3Level = 3;
  Save().attack4Level = 0;
  hero->UpdateStats();
  struct Case {
    int index;
    const char* body;
    bool fx1, fx2;
  };
  const Case cases[] = {{0, "Attack1", false, false}, {1, "Attack2", true, false}, {2, "Attack3", true, true},
                        {3, "Attack4", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Fx(1).Play("None");
    Fx(2).Play("None");
    Anim().GroundAttack(c.index);
    EXPECT_EQ(Body().CurrentStateName(), c.body);
    EXPECT_EQ(Fx(1).CurrentStateName(), c.fx1 ? std::string(c.body) + "Fx" : "None");
    EXPECT_EQ(Fx(2).CurrentStateName(), c.fx2 ? std::string(c.body) + "Fx" : "None");
  }
}

// The same attack twice in a row starts over from its beginning, effects included.
TEST_F(AnimTest, TheSameGroundAttackTwiceRestarts) {
  Save().attack2Level = 3;
  hero->UpdateStats();
  Anim().GroundAttack(1);
  Frames(6);
  ASSERT_GT(Body().NormalizedTime(), 0.0f);
  ASSERT_GT(Fx(2).NormalizedTime(), 0.0f);
  Anim().GroundAttack(1);
  EXPECT_FLOAT_EQ(Body().NormalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(Fx(1).NormalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(Fx(2).NormalizedTime(), 0.0f);
}

// The drawn ground attack is one of the four, each of them comes up; the returned index is the one
// played.
TEST_F(AnimTest, GroundAttackDrawsAmongTheFourAndReportsTheOnePlayed) {
  std::array<int, 4> seen{};
  for (int i = 0; i < 80; ++i) {
    const int index = Anim().GroundAttack();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 4);
    ++seen[static_cast<size_t>(index)];
    EXPECT_EQ(Body().CurrentStateName(), Anim().groundAttacks[static_cast<size_t>(index)]);
  }
  for (const int n : seen) EXPECT_GT(n, 0);
}

// An air attack plays a variant with its effect on the first slot only, whatever the levels, and sets
// "Ground" although he is in the air.
TEST_F(AnimTest, AirAttacksPlayAVariantWithItsEffectOnTheFirstSlot) {
  Body().SetBool("Ground", false);
  const int jump = Anim().JumpAttack();
  EXPECT_EQ(Body().CurrentStateName(), Anim().jumpAttacks[static_cast<size_t>(jump)]);
  EXPECT_EQ(Fx(1).CurrentStateName(), Anim().jumpAttacksFx[static_cast<size_t>(jump)]);
  EXPECT_EQ(Fx(2).CurrentStateName(), "None");
  EXPECT_TRUE(Body().GetBool("Ground"));
  const int dive = Anim().DoubleJumpAttack();
  EXPECT_EQ(Body().CurrentStateName(), Anim().doubleJumpAttacks[static_cast<size_t>(dive)]);
  EXPECT_EQ(Fx(1).CurrentStateName(), Anim().doubleJumpAttacksFx[static_cast<size_t>(dive)]);
}

// The tags decide: an attack state is attacking, a jump state jumping, the run neither, even while an
// attack mode runs.
TEST_F(AnimTest, AttackingAndJumpingComeFromTheStateTags) {
  Anim().Run();
  EXPECT_FALSE(Anim().IsAttacking());
  EXPECT_FALSE(Anim().IsJumping());
  hero->StartAttackMode(GrondelController::AttackState::GroundAttack1, 10.0f, 1.0f);
  EXPECT_FALSE(Anim().IsAttacking());
  EXPECT_TRUE(hero->IsAttacking());
  Anim().GroundAttack(0);
  EXPECT_TRUE(Anim().IsAttacking());
  Body().Play("Fall");
  EXPECT_TRUE(Anim().IsJumping());
  EXPECT_TRUE(hero->IsJumping());
}

// Without a game controller (the menu scenes) the run keeps the playback speed it has.
TEST_F(AnimTest, WithoutAGameTheRunKeepsItsPlaybackSpeed) {
  Anim().SetHorizontalSpeedMultiplier(1.3f);
  Anim().Run();
  EXPECT_FLOAT_EQ(Body().GetFloat("hSpeed"), 1.3f);
  Anim().SetVerticalSpeed(-4.0f);
  EXPECT_FLOAT_EQ(Body().GetFloat("vSpeed"), -4.0f);
}

}  // namespace
}  // namespace grondel::testing
