#include <gtest/gtest.h>

#include "platform/data/FieldCodec.h"

#include <cmath>

#include "progress/GameData.h"
#include "progress/SaveData.h"

namespace grondel::testing {
namespace {

using CurveType = SkillCurve::CurveType;

// Cases for Values pass 0 for min and max, since their results come from the list alone.
SkillCurve Curve(CurveType type, float min, float max, std::vector<float> values = {}) {
  SkillCurve c;
  c.type = type;
  c.min = min;
  c.max = max;
  c.values = std::move(values);
  return c;
}

TEST(SkillCurve, ValuesAtTheLevelsThatMatter) {
  struct Case {
    const char* what;
    SkillCurve curve;
    int level, maxLevel;
    float expected;
  };
  const SkillCurve linear = Curve(CurveType::Linear, 2, 10);
  const SkillCurve exponential = Curve(CurveType::Exponential, 2, 10);
  const SkillCurve values = Curve(CurveType::Values, 0, 0, {3, 5, 8});
  // Max is far from min here, so a result that used it would show at once.
  const SkillCurve flat = Curve(CurveType::Min, 4, 99);
  // Progress is (level - 1) / (maxLevel - 1), not clamped at the top: level 7 of 5 gives 1.5, so
  // linear reaches 2 + 8 * 1.5 = 14 and exponential 2 + 8 * 1.5 * 1.5 = 20. Level 0 gives 0 by a
  // rule of its own. The exponential case shows this, as its formula would give 2 + 8 * 0.0625 =
  // 2.5, while the linear formula happens to reach 0 as well.
  const Case cases[] = {
      {"linear, not bought", linear, 0, 5, 0},
      {"linear, first level", linear, 1, 5, 2},
      {"linear, halfway", linear, 3, 5, 6},
      {"linear, last level", linear, 5, 5, 10},
      {"linear, beyond the last level", linear, 7, 5, 14},
      {"exponential, not bought", exponential, 0, 5, 0},
      {"exponential, first level", exponential, 1, 5, 2},
      {"exponential, halfway gives a quarter of the span", exponential, 3, 5, 4},
      {"exponential, last level", exponential, 5, 5, 10},
      {"exponential, beyond the last level", exponential, 7, 5, 20},
      {"values, not bought", values, 0, 3, 0},
      {"values, first level", values, 1, 3, 3},
      {"values, last level", values, 3, 3, 8},
      {"values, beyond the list keeps its last entry", values, 6, 3, 8},
      {"values, a short list repeats its last entry", values, 4, 6, 8},
      {"min, not bought", flat, 0, 5, 0},
      {"min, every level", flat, 4, 5, 4},
      {"unknown type", Curve(static_cast<CurveType>(9), 1, 2), 2, 3, 0},
      {"decreasing linear", Curve(CurveType::Linear, 20, 10), 3, 5, 15},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.level, c.maxLevel), c.expected) << c.what;
  }
}

TEST(SkillCurve, SinglePrecisionInTheStatedOrder) {
  // 0.1 + (0.7 - 0.1) * (1/3) computed in float differs from the double result in the last bits.
  const SkillCurve c = Curve(CurveType::Linear, 0.1f, 0.7f);
  const float t = 1.0f / 3.0f;
  // Compared exactly, because EXPECT_FLOAT_EQ would forgive the last-bit differences this test
  // looks for.
  EXPECT_EQ(c.Evaluate(2, 4), 0.1f + (0.7f - 0.1f) * t);
  const SkillCurve e = Curve(CurveType::Exponential, 0.1f, 0.7f);
  // Float multiplication is not associative, so the span is multiplied by t first and the product
  // by t again; squaring t first could change the last bit.
  EXPECT_EQ(e.Evaluate(2, 4), 0.1f + t * ((0.7f - 0.1f) * t));
}

TEST(SkillCurve, UnusableInputGivesZeroOrTheStartInsteadOfGarbage) {
  EXPECT_EQ(Curve(CurveType::Values, 0, 0, {}).Evaluate(2, 3), 0.0f) << "empty list";
  EXPECT_EQ(Curve(CurveType::Values, 0, 0, {4}).Evaluate(-1, 3), 0.0f) << "negative level";
  // The plain formula would compute 0 / 0 here, which is NaN in floating point.
  EXPECT_EQ(Curve(CurveType::Linear, 3, 9).Evaluate(1, 1), 3.0f) << "one level: no division by zero";
  // Only NaN is ruled out for a level above a count of one; the value itself is left open.
  EXPECT_FALSE(std::isnan(Curve(CurveType::Exponential, 3, 9).Evaluate(2, 1)));
}

TEST(SkillCurve, ProgressHasNoSpecialCaseForLevelZero) {
  EXPECT_FLOAT_EQ(SkillCurve::CalcProgress(1, 5), 0.0f);
  EXPECT_FLOAT_EQ(SkillCurve::CalcProgress(3, 5), 0.5f);
  // (0 - 1) / (5 - 1) = -0.25. The zero for a skill not bought therefore comes from Evaluate, not
  // from the progress.
  EXPECT_FLOAT_EQ(SkillCurve::CalcProgress(0, 5), -0.25f);
}

TEST(SkillGetters, IntGettersRoundHalvesToEven) {
  LivesSkill lives;
  lives.levels.resize(4);
  // Both directions of a tie are covered: 2.5 goes down to 2 and 3.5 up to 4. Rounding halves up
  // would turn 2.5 into 3.
  lives.livesCount = Curve(CurveType::Values, 0, 0, {2.5f, 3.5f, 1.5f, 2.4f});
  RollAttackSkill roll;
  roll.levels.resize(3);
  roll.rollsCount = Curve(CurveType::Linear, 1, 4);  // 1, 2.5, 4
  FurySkill fury;
  fury.levels.resize(5);
  fury.enemiesCount = Curve(CurveType::Linear, 20, 10);  // 20, 17.5, 15, 12.5, 10
  const std::pair<int, int> livesCases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 2}, {4, 2}};
  for (const auto& [level, count] : livesCases) EXPECT_EQ(lives.GetLivesCount(level), count) << level;
  EXPECT_EQ(roll.GetRollsCount(2), 2);
  // 17.5 goes up to 18 while 12.5 below goes down to 12, so neither plain truncation nor rounding
  // halves up passes both.
  EXPECT_EQ(fury.GetEnemiesCount(2), 18);
  EXPECT_EQ(fury.GetEnemiesCount(4), 12);
  EXPECT_EQ(fury.GetEnemiesCount(0), 0);
}

TEST(SkillGetters, EachGetterReadsItsOwnCurveWithTheSkillsLevelCount) {
  // Every curve gets a different slope so that a getter reading the wrong curve shows.
  JumpAttackSkill s;
  // The level count sets the slope: with three levels, level 2 is exactly halfway along each
  // curve.
  s.levels.resize(3);
  s.hitCheckRadius = Curve(CurveType::Linear, 10, 20);
  s.attackForce = Curve(CurveType::Linear, 100, 300);
  s.afterLandingDuration = Curve(CurveType::Linear, 1, 2);
  EXPECT_FLOAT_EQ(s.GetHitCheckRadius(2), 15);
  EXPECT_FLOAT_EQ(s.GetAttackForce(2), 200);
  EXPECT_FLOAT_EQ(s.GetAfterLandingDuration(3), 2);
  SpeedSkill speed;
  speed.levels.resize(5);
  speed.speed = Curve(CurveType::Linear, 1, 2);
  speed.groundAttackDurationMultiplier = Curve(CurveType::Linear, 1, 0.6f);
  EXPECT_FLOAT_EQ(speed.GetSpeed(3), 1.5f);
  EXPECT_FLOAT_EQ(speed.GetGroundAttackDurationMultiplier(5), 0.6f);
  EXPECT_EQ(speed.GetSpeed(0), 0.0f) << "at level 0 the world stands still";
}

// Entry i holds the price of going from level i to i + 1, so with costs 50, 400, 2500 a skill at
// level 1 pays 400 next.
Skill MakeSkill(std::vector<int> costs) {
  Skill s;
  for (int c : costs) s.levels.push_back({"", c});
  return s;
}

TEST(Skill, NextLevelCostAndAffordability) {
  Skill s = MakeSkill({50, 400, 2500});
  struct Case {
    int level, coins;
    int cost;
    bool affordable;
  };
  const Case cases[] = {
      {0, 49, 50, false}, {0, 50, 50, true}, {1, 400, 400, true}, {2, 2499, 2500, false},
      {3, 1000000, 0, false},  // at the last level nothing more can be bought
      {5, 1000000, 0, false},  // a level above the list (a longer list once)
  };
  for (const Case& c : cases) {
    s.level = c.level;
    EXPECT_EQ(s.GetNextLevelCost(), c.cost) << c.level;
    EXPECT_EQ(s.HasNextLevel(), c.level < 3);
    EXPECT_EQ(s.CanAffordNextLevel(c.coins), c.affordable) << c.level << " with " << c.coins;
  }
  EXPECT_EQ(s.GetMaxLevel(), 3);
}

// GoogleTest builds a new fixture for each test, so links and levels set in one never reach
// another. Three levels per skill leave something to buy at levels 0 to 2.
class Requirements : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Skill* s : data.GetSkills()) s->levels = {{"", 10}, {"", 20}, {"", 30}};
  }
  GameData data;
};

TEST_F(Requirements, LinksAreMadeOnlyToAnotherSkill) {
  data.rollAttack.requiredOtherSkill = SkillType::Jump;
  data.rollAttack.requiredOtherSkillLevel = 2;
  data.jump.requiredOtherSkill = SkillType::Jump;  // itself: no requirement
  data.fury.requiredOtherSkill = SkillType::None;
  data.bonus.requiredOtherSkill = static_cast<SkillType>(40);  // outside the twelve
  // Links are derived from the fields above, so this has to follow them.
  data.SetupSkillsDependencies();
  EXPECT_EQ(data.rollAttack.requiredOtherSkillRef, &data.jump);
  EXPECT_EQ(data.jump.requiredOtherSkillRef, nullptr);
  EXPECT_EQ(data.fury.requiredOtherSkillRef, nullptr);
  EXPECT_EQ(data.bonus.requiredOtherSkillRef, nullptr);
  EXPECT_TRUE(data.jump.CanAffordNextLevel(10));
}

TEST_F(Requirements, ASkillBelowTheRequiredLevelBlocksThePurchase) {
  data.rollAttack.requiredOtherSkill = SkillType::Jump;
  data.rollAttack.requiredOtherSkillLevel = 2;
  data.SetupSkillsDependencies();
  SaveData save;
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const auto& [jumpLevel, affordable] : cases) {
    // Only the jump level changes between rounds. The link points at the live jump skill, so new
    // levels count without another call to SetupSkillsDependencies.
    save.jumpLevel = jumpLevel;
    data.UpdateSkillLevels(save);
    EXPECT_EQ(data.rollAttack.IsOtherSkillRequirementSatisfied(), affordable) << jumpLevel;
    // 1000 coins exceed every price in the fixture, so the requirement alone decides.
    EXPECT_EQ(data.rollAttack.CanAffordNextLevel(1000), affordable) << jumpLevel;
  }
}

TEST_F(Requirements, LevelsAreCopiedFromTheMatchingSaveFields) {
  const SkillType types[] = {SkillType::Speed, SkillType::Lives, SkillType::Fury, SkillType::Bonus,
                             SkillType::Attack1, SkillType::Attack2, SkillType::Attack3, SkillType::Attack4,
                             SkillType::Jump, SkillType::JumpAttack, SkillType::DoubleJumpAttack, SkillType::Roll};
  auto skills = data.GetSkills();
  for (size_t i = 0; i < skills.size(); ++i) {
    skills[i]->skillType = types[i];
    skills[i]->levels.resize(12);
  }
  SaveData save;
  int value = 1;
  for (SkillType t : types) *save.GetSkillLevel(t) = value++;
  data.UpdateSkillLevels(save);
  for (SkillType t : types) {
    ASSERT_NE(data.GetSkillForSkillType(t), nullptr);
    EXPECT_EQ(data.GetSkillForSkillType(t)->skillType, t) << "field and type agree";
    EXPECT_EQ(data.GetSkillForSkillType(t)->level, *save.GetSkillLevel(t)) << NameOfEnum(t);
  }
  EXPECT_EQ(save.speedLevel, 1);
  EXPECT_EQ(save.rollAttackLevel, 12);
  EXPECT_EQ(save.livesLevel, 2);
  EXPECT_EQ(save.bonusLevel, 4);
  for (int v : {0, 13, -1}) {
    EXPECT_EQ(data.GetSkillForSkillType(static_cast<SkillType>(v)), nullptr) << v;
    EXPECT_EQ(save.GetSkillLevel(static_cast<SkillType>(v)), nullptr) << v;
  }
}

TEST_F(Requirements, SavedLevelsArePlayedWithinTheSkillsLevels) {
  // Speed and the ground attacks start at level 1 (a world that stands still, attacks that reach
  // nothing); the other skills at 0. Levels beyond the last are played as the last.
  data.speed.skillType = SkillType::Speed;
  data.speed.levels.resize(5);
  data.jump.skillType = SkillType::Jump;
  data.jump.levels.resize(3);
  data.attack2.skillType = SkillType::Attack2;
  data.attack2.levels.resize(4);
  struct Case {
    int saved;
    int speed, jump, attack2;
  };
  const Case cases[] = {{0, 1, 0, 1}, {-7, 1, 0, 1}, {1, 1, 1, 1}, {3, 3, 3, 3},
                        {4, 4, 3, 4}, {1000000, 5, 3, 4}, {2147483647, 5, 3, 4}};
  for (const Case& c : cases) {
    SaveData save;
    save.speedLevel = save.jumpLevel = save.attack2Level = c.saved;
    EXPECT_EQ(data.GetSkillLevel(SkillType::Speed, save), c.speed) << c.saved;
    EXPECT_EQ(data.GetSkillLevel(SkillType::Jump, save), c.jump) << c.saved;
    EXPECT_EQ(data.GetSkillLevel(SkillType::Attack2, save), c.attack2) << c.saved;
    data.UpdateSkillLevels(save);
    EXPECT_EQ(data.speed.level, c.speed) << "the tent shows what the run plays";
  }
  EXPECT_EQ(data.GetSkillLevel(SkillType::None, SaveData{}), 0);
}

}  // namespace
}  // namespace grondel::testing
