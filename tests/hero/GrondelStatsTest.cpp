#include <gtest/gtest.h>

#include "hero/GrondelAnim.h"
#include "hero/GrondelStats.h"
#include "hero/GrondelFixture.h"
#include "platform/core/Math.h"

namespace grondel::testing {
namespace {

class GrondelStatsTest : public GrondelTest {
 protected:
  void SetUp() override {
    GrondelTest::SetUp();
    MakeProgress();
    anim.groundAttacks = {"Attack1", "Attack2", "Attack3", "Attack4"};
    anim.groundAttacksFx = {"Attack1Fx", "Attack2Fx", "Attack3Fx", "Attack4Fx"};
    anim.Init(nullptr, nullptr, nullptr);
  }
  const GameData& Data() const { return *GameData::instance; }

  GrondelAnim anim;
  GrondelStats stats;
};

// The switches and the ground attacks' strengths for a table of levels, each compared with the skill
// curve of the catalogue at the level that feeds it.
TEST_F(GrondelStatsTest, FollowsTheSkillLevelsOfTheSaveRecord) {
  struct Case {
    int jump, jumpAttack, doubleJumpAttack, fury;
    std::array<int, 4> attacks;
    bool canJump, canDoubleJump, canJumpAttack, canDoubleJumpAttack, hasFury;
    std::array<bool, 4> unstoppable, fx1, fx2;
  };
  const Case cases[] = {
      // A new player's record: nothing bought but the first level of each ground attack.
      {0, 0, 0, 0, {1, 1, 1, 1}, false, false, false, false, false, {}, {}, {}},
      {1, 1, 0, 0, {1, 2, 3, 0}, true, false, true, false, false, {false, false, true, false},
       {false, true, true, false}, {false, false, true, false}},
      {2, 0, 1, 1, {2, 2, 2, 2}, true, true, false, true, true, {}, {true, true, true, true}, {}},
      {3, 3, 3, 5, {4, 3, 4, 3}, true, true, true, true, true, {true, true, true, true},
       {true, true, true, true}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "jump " << c.jump << " attacks " << c.attacks[0] << c.attacks[1]
                                      << c.attacks[2] << c.attacks[3]);
    SaveData& s = Save();
    s.jumpLevel = c.jump;
    s.jumpAttackLevel = c.jumpAttack;
    s.doubleJumpAttackLevel = c.doubleJumpAttack;
    s.furyLevel = c.fury;
    s.attack1Level = c.attacks[0];
    s.attack2Level = c.attacks[1];
    s.attack3Level = c.attacks[2];
    s.attack4Level = c.attacks[3];
    stats.Init(anim, false);
    EXPECT_EQ(stats.canJump, c.canJump);
    EXPECT_EQ(stats.canDoubleJump, c.canDoubleJump);
    EXPECT_EQ(stats.canJumpAttack, c.canJumpAttack);
    EXPECT_EQ(stats.canDoubleJumpAttack, c.canDoubleJumpAttack);
    EXPECT_EQ(stats.hasFury, c.hasFury);
    const std::array<const GroundAttackSkill*, 4> skills = {&Data().attack1, &Data().attack2, &Data().attack3,
                                                            &Data().attack4};
    ASSERT_EQ(stats.groundAttacksHitCheckRadius.size(), 4u);
    ASSERT_EQ(stats.groundAttacksDuration.size(), 4u);
    ASSERT_EQ(stats.groundAttacksUnstoppable.size(), 4u);
    const float durationMultiplier = Data().speed.GetGroundAttackDurationMultiplier(s.speedLevel);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(stats.groundAttacksUnstoppable[i], c.unstoppable[i]) << i;
      EXPECT_EQ(anim.IsGroundAttackFxEnabled(static_cast<int>(i)), c.fx1[i]) << i;
      EXPECT_EQ(anim.IsGroundAttackFx2Enabled(static_cast<int>(i)), c.fx2[i]) << i;
      // A ground attack is given at level 1: a saved 0 is played as 1.
      const int played = std::max(c.attacks[i], 1);
      EXPECT_FLOAT_EQ(stats.groundAttacksHitCheckRadius[i], skills[i]->GetHitCheckRadius(played)) << i;
      EXPECT_FLOAT_EQ(stats.groundAttacksDuration[i], durationMultiplier * skills[i]->GetAttackDuration(played)) << i;
    }
    EXPECT_FLOAT_EQ(stats.jumpForce, Data().jump.GetJumpForce(c.jump));
    EXPECT_FLOAT_EQ(stats.doubleJumpForce, Data().jump.GetDoubleJumpForce(c.jump));
    EXPECT_FLOAT_EQ(stats.jumpAttackHitCheckRadius, Data().jumpAttack.GetHitCheckRadius(c.jumpAttack));
    EXPECT_FLOAT_EQ(stats.doubleJumpAttackForce, Data().doubleJumpAttack.GetAttackForce(c.doubleJumpAttack));
    EXPECT_EQ(stats.furyEnemiesCount, Data().fury.GetEnemiesCount(c.fury));
    // The final hit always strikes with the last level's double-jump-attack radius.
    EXPECT_FLOAT_EQ(stats.finalHitDoubleJumpAttackHitCheckRadius,
                    Data().doubleJumpAttack.GetHitCheckRadius(Data().doubleJumpAttack.GetMaxLevel()));
  }
}

// The int statistics come through the skills' int getters, which round a half to the even neighbour.
TEST_F(GrondelStatsTest, CountsRoundHalvesToEven) {
  Save().furyLevel = 2;
  Save().rollAttackLevel = 2;
  Save().livesLevel = 2;
  stats.Init(anim, false);
  // The expected count rounds the raw curve value at level 2, bypassing the getter under test. A
  // curve value of 2.5 would have to give 2, and 3.5 would give 4.
  EXPECT_EQ(stats.furyEnemiesCount, math::RoundToInt(Data().fury.enemiesCount.Evaluate(2, Data().fury.GetMaxLevel())));
  EXPECT_EQ(stats.rollsCount, math::RoundToInt(Data().rollAttack.rollsCount.Evaluate(2, Data().rollAttack.GetMaxLevel())));
  EXPECT_EQ(stats.lives, math::RoundToInt(Data().lives.livesCount.Evaluate(2, Data().lives.GetMaxLevel())));
}

// maximizeStats raises the save record's levels themselves: the next save writes them.
TEST_F(GrondelStatsTest, MaximizeStatsRaisesTheSavedLevelsToEachSkillsMaximum) {
  stats.Init(anim, true);
  for (const Skill* skill : GameData::instance->GetSkills()) {
    const int* level = Save().GetSkillLevel(skill->skillType);
    // Stops the test before the null pointer is dereferenced on the next line.
    ASSERT_NE(level, nullptr) << skill->name;
    EXPECT_EQ(*level, skill->GetMaxLevel()) << skill->name;
  }
  EXPECT_TRUE(stats.canDoubleJump && stats.canJumpAttack && stats.canDoubleJumpAttack && stats.hasFury);
  ASSERT_TRUE(GameState::instance->Save());
  const std::string saved = GameState::ToSaveText(Save());
  SaveData reloaded;
  // Overwrites the record in memory with a default one, so the levels compared below can only come
  // from the file that Load reads.
  GameState::instance->saveData = reloaded;
  ASSERT_TRUE(GameState::instance->Load(GameState::GetSaveFilePath()));
  EXPECT_EQ(GameState::ToSaveText(Save()), saved);
  EXPECT_EQ(Save().jumpLevel, Data().jump.GetMaxLevel());
}

// A purchase is seen at once by the next Init, through new arrays: a copy taken before keeps the old
// values.
TEST_F(GrondelStatsTest, ReinitialisingAfterAPurchaseGivesTheNewValuesInNewArrays) {
  stats.Init(anim, false);
  // A copy by value, taken while attack 2 still has its old level; the second Init must leave it
  // untouched.
  const GrondelStats before = stats;
  // Level 3 is the one that makes a ground attack unstoppable, so the purchase shows in a switch
  // as well as in the radius.
  Save().attack2Level = 3;
  stats.Init(anim, false);
  EXPECT_FALSE(before.groundAttacksUnstoppable[1]);
  EXPECT_TRUE(stats.groundAttacksUnstoppable[1]);
  EXPECT_FLOAT_EQ(stats.groundAttacksHitCheckRadius[1], Data().attack2.GetHitCheckRadius(3));
  EXPECT_NE(before.groundAttacksHitCheckRadius[1], stats.groundAttacksHitCheckRadius[1]);
}

}  // namespace
}  // namespace grondel::testing
