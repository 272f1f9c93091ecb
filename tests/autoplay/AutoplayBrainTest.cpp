// The automatic player's judgement on small courses: one thing coming at the hero at the world's speed,
// seen through the player's reaction time, with a simple flight of the hero (the jump's speed, gravity)
// standing in for the physics. Each course says whether the player got past: the crate broken before it
// touched him, the pit jumped, the boulder cleared.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>
#include <vector>

#include "autoplay/AutoplayBrain.h"

namespace grondel {
namespace {

using Kind = AutoplaySight::Kind;
using Thing = AutoplaySight::Thing;

constexpr float DT = 1.0f / 60.0f;
constexpr float HERO_X = -72.0f;
constexpr float GROUND = -28.0f;
constexpr float SPEED = 72.0f;

AutoplaySight Hero(bool canJump = true, bool canDoubleJump = false) {
  AutoplaySight s;
  s.running = true;
  s.heroX = HERO_X;
  s.heroFeet = GROUND;
  s.groundLine = GROUND;
  s.grounded = true;
  s.doubleJumpLeft = true;
  s.canJump = canJump;
  s.canDoubleJump = canDoubleJump;
  s.worldSpeed = SPEED;
  s.gravity = 300.0f;
  s.jumpSpeed = 135.0f;
  s.doubleJumpSpeed = 108.0f;
  s.attackReach = 23.0f;
  s.attackDuration = 0.25f;
  s.screenRight = 96.0f;
  return s;
}

Thing Crate(float left, bool breaks = true) {
  Thing t;
  t.kind = Kind::Obstacle;
  t.left = left;
  t.right = left + 18.0f;
  t.bottom = GROUND;
  t.top = GROUND + 18.0f;
  t.velocityX = -SPEED;
  t.breaksOnGround = t.breaksInAir = breaks;
  return t;
}

Thing Pit(float left, float width) {
  Thing t;
  t.kind = Kind::Pit;
  t.left = left;
  t.right = left + width;
  t.bottom = GROUND - 30.0f;
  t.top = GROUND;
  t.velocityX = -SPEED;
  return t;
}

Thing Coin(float left, float height) {
  Thing t;
  t.kind = Kind::Bonus;
  t.left = left;
  t.right = left + 10.0f;
  t.bottom = GROUND + height;
  t.top = GROUND + height + 10.0f;
  t.velocityX = -SPEED;
  return t;
}

/// What became of the hero on a course.
struct Outcome {
  bool passed = false;
  int jumps = 0;
  int attacks = 0;
  /// Where the thing's left edge was, from the hero's centre, when the first press acted.
  std::optional<float> firstPressGap;
};

/// Runs a course of one thing for three seconds at 60 frames a second.
Outcome RunCourse(const AutoplaySkill& skill, uint64_t seed, AutoplaySight hero, Thing thing) {
  AutoplayBrain brain(skill, seed);
  std::deque<AutoplaySight> seen;
  Outcome out;
  float feet = GROUND;
  float vy = 0.0f;
  bool grounded = true;
  bool doubleJumpLeft = true;
  float attackUntil = -1.0f;
  float attackFrom = 1e9f;
  bool broken = false;
  // Presses act one frame and one physics step after they are made.
  std::vector<std::pair<float, AutoplayAction>> pending;

  for (int frame = 0; frame < 180; ++frame) {
    const float t = frame * DT;
    // Presses that act now.
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->first > t + 1e-4f) {
        ++it;
        continue;
      }
      if (!out.firstPressGap) out.firstPressGap = thing.left - HERO_X;
      if (it->second == AutoplayAction::Jump) {
        if (grounded) {
          vy = hero.jumpSpeed;
          grounded = false;
        } else if (doubleJumpLeft && hero.canDoubleJump) {
          vy = std::max(vy, 0.0f) + hero.doubleJumpSpeed;
          doubleJumpLeft = false;
        }
      } else if (it->second == AutoplayAction::Attack && t >= attackUntil) {
        attackFrom = t;
        attackUntil = t + hero.attackDuration;
      }
      it = pending.erase(it);
    }
    // The hero's flight and the thing's approach.
    if (!grounded) {
      vy -= hero.gravity * DT;
      feet += vy * DT;
    }
    thing.left += thing.velocityX * DT;
    thing.right += thing.velocityX * DT;
    const bool overPit = thing.kind == Kind::Pit && thing.left < HERO_X && thing.right > HERO_X;
    if (!grounded && feet <= GROUND && !overPit && vy < 0.0f) {
      feet = GROUND;
      vy = 0.0f;
      grounded = true;
      doubleJumpLeft = true;
    }
    if (thing.kind == Kind::Pit && grounded && overPit) return out;  // fell in
    if (thing.kind == Kind::Obstacle || thing.kind == Kind::Enemy) {
      const bool touches = thing.left < HERO_X + AutoplayBrain::HERO_HALF_WIDTH &&
                           thing.right > HERO_X - AutoplayBrain::HERO_HALF_WIDTH && feet < thing.top;
      if (!broken && thing.breaksOnGround && t >= attackFrom && t < attackUntil &&
          thing.left - HERO_X <= hero.attackReach) {
        broken = true;
      }
      if (touches && !broken) return out;
    }

    AutoplaySight s = hero;
    s.time = t;
    s.heroFeet = feet;
    s.heroVelocityY = vy;
    s.grounded = grounded;
    s.doubleJumpLeft = doubleJumpLeft;
    s.Add(thing);
    seen.push_back(s);
    // The picture of a reaction time ago (the next frame's lag is part of it).
    while (seen.size() > 1 && seen[1].time <= t - (skill.reactionTime - DT) + 1e-4f) seen.pop_front();
    const AutoplayAction a = brain.Decide(seen.front(), t);
    if (a == AutoplayAction::Jump) ++out.jumps;
    if (a == AutoplayAction::Attack) ++out.attacks;
    if (a != AutoplayAction::None) pending.emplace_back(t + DT + 0.02f, a);
  }
  out.passed = true;
  return out;
}

struct Course {
  const char* name;
  AutoplaySight hero;
  Thing thing;
  bool expectJump;
  bool expectAttack;
};

TEST(AutoplayBrain, PerfectAndGoodPlayersGetPastEachThingTheRightWay) {
  const std::vector<Course> courses = {
      {"crate: broken", Hero(), Crate(80.0f), false, true},
      {"boulder that nothing breaks: jumped", Hero(), Crate(80.0f, false), true, false},
      {"narrow pit: jumped", Hero(), Pit(60.0f, 18.0f), true, false},
      {"pit of two tiles: jumped", Hero(), Pit(60.0f, 36.0f), true, false},
      {"pit too wide for one jump: jumped twice", Hero(true, true), Pit(60.0f, 90.0f), true, false},
  };
  for (const AutoplaySkill& skill : {AutoplaySkill::Perfect(), AutoplaySkill::Good()}) {
    for (const Course& c : courses) {
      for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(std::string(skill.name) + ", " + c.name + ", seed " + std::to_string(seed));
        const Outcome o = RunCourse(skill, seed, c.hero, c.thing);
        if (skill.misjudgeChance == 0.0f) {
          EXPECT_TRUE(o.passed);
        }
        EXPECT_EQ(o.jumps > 0, c.expectJump);
        EXPECT_EQ(o.attacks > 0, c.expectAttack);
      }
    }
  }
}

TEST(AutoplayBrain, PerfectPlayerStrikesAsTheCrateComesIntoReach) {
  const Outcome o = RunCourse(AutoplaySkill::Perfect(), 1, Hero(), Crate(80.0f));
  ASSERT_TRUE(o.firstPressGap);
  // The weapon's reach, less at most two frames of the world's movement.
  EXPECT_LE(*o.firstPressGap, 23.0f);
  EXPECT_GT(*o.firstPressGap, 23.0f - 2.0f * SPEED * DT);
}

TEST(AutoplayBrain, PerfectPlayerTakesOffForAPitWhereHeLandsBeyondIt) {
  const Outcome o = RunCourse(AutoplaySkill::Perfect(), 1, Hero(), Pit(60.0f, 36.0f));
  ASSERT_TRUE(o.firstPressGap);
  EXPECT_GE(*o.firstPressGap, 0.0f);  // still on the ground
  // A jump carries him 0.9 s × 72 = 64.8 units: the far edge and his body must be behind him.
  EXPECT_LE(*o.firstPressGap + 36.0f + AutoplayBrain::HERO_HALF_WIDTH, 64.8f);
  EXPECT_EQ(o.jumps, 1);
}

TEST(AutoplayBrain, PlayerWhoCannotJumpYetDoesNotTryOverAPit) {
  const Outcome o = RunCourse(AutoplaySkill::Perfect(), 1, Hero(false), Pit(60.0f, 18.0f));
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.jumps, 0);
}

TEST(AutoplayBrain, PlayerJumpsForACoinAboveHisHeadWhenTheWayIsClear) {
  const Outcome o = RunCourse(AutoplaySkill::Perfect(), 1, Hero(), Coin(80.0f, 35.0f));
  EXPECT_EQ(o.jumps, 1);
  // A coin at his chest is collected running.
  EXPECT_EQ(RunCourse(AutoplaySkill::Perfect(), 1, Hero(), Coin(80.0f, 10.0f)).jumps, 0);
}

TEST(AutoplayBrain, NothingIsPressedOutsideARun) {
  AutoplayBrain brain(AutoplaySkill::Perfect(), 1);
  AutoplaySight s = Hero();
  s.running = false;
  s.Add(Crate(-60.0f));
  EXPECT_EQ(brain.Decide(s, 0.0), AutoplayAction::None);
}

TEST(AutoplayBrain, NoviceIsLaterThanAGoodPlayerAndSometimesTooLate) {
  // Over many seeds: how often each gets past a crate and a pit, and how far from him the crate was
  // when his strike came.
  struct Tally {
    int passed = 0;
    float gapSum = 0.0f;
  };
  auto tally = [](const AutoplaySkill& skill, const Thing& thing) {
    Tally t;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      const Outcome o = RunCourse(skill, seed, Hero(), thing);
      t.passed += o.passed ? 1 : 0;
      t.gapSum += o.firstPressGap.value_or(0.0f);
    }
    return t;
  };
  const Tally noviceCrate = tally(AutoplaySkill::Novice(), Crate(80.0f));
  const Tally goodCrate = tally(AutoplaySkill::Good(), Crate(80.0f));
  const Tally novicePit = tally(AutoplaySkill::Novice(), Pit(60.0f, 36.0f));
  const Tally goodPit = tally(AutoplaySkill::Good(), Pit(60.0f, 36.0f));
  EXPECT_LT(noviceCrate.gapSum, goodCrate.gapSum);
  EXPECT_GE(goodCrate.passed, 190);
  EXPECT_GE(goodPit.passed, 190);
  // A new player gets past most things, but not all.
  EXPECT_LT(noviceCrate.passed + novicePit.passed, 390);
  EXPECT_GT(noviceCrate.passed, 100);
  EXPECT_GT(novicePit.passed, 100);
}

TEST(AutoplayBrain, SameSeedSamePresses) {
  for (const AutoplaySkill& skill : {AutoplaySkill::Novice(), AutoplaySkill::Good()}) {
    const Outcome a = RunCourse(skill, 42, Hero(), Crate(80.0f));
    const Outcome b = RunCourse(skill, 42, Hero(), Crate(80.0f));
    EXPECT_EQ(a.firstPressGap, b.firstPressGap);
    EXPECT_EQ(a.passed, b.passed);
  }
}

TEST(AutoplayBrain, SkillsByName) {
  EXPECT_STREQ(AutoplaySkill::FromName("novice")->name, "novice");
  EXPECT_FLOAT_EQ(AutoplaySkill::FromName("novice")->reactionTime, 0.25f);
  EXPECT_FLOAT_EQ(AutoplaySkill::FromName("good")->reactionTime, 0.12f);
  EXPECT_NEAR(AutoplaySkill::FromName("perfect")->reactionTime, 1.0f / 60.0f, 1e-6f);
  EXPECT_FALSE(AutoplaySkill::FromName("godlike"));
}

}  // namespace
}  // namespace grondel
