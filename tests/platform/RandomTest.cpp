/*
 * Checks the bounds, repeatability and shuffling of random draws, then the rounding of halves. The
 * bounds are sampled over many draws, and since the generator is reached through static calls,
 * tests that want a fixed sequence seed it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace grondel {
namespace {

TEST(Random, IntegerRangeNeverGivesTheUpperEnd) {
  Random::Seed(7);
  std::set<int> seen;
  // With 2000 draws over three values a missing one is practically ruled out, so the set equality
  // checks both ends at once.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(Random, EmptyOrReversedIntegerRangeGivesTheLowerEnd) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(4, 1), 4);
  }
}

TEST(Random, ValueStaysInTheClosedUnitInterval) {
  Random::Seed(1);
  // The extremes start at the opposite ends, so the first draws pull them in.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  const float f = Random::Range(-2.0f, -2.0f);
  EXPECT_EQ(f, -2.0f);
  for (int i = 0; i < 1000; ++i) {
    const float r = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 2.5f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random::Seed(42);
  const float a = Random::Value();
  const int b = Random::Range(0, 1000);
  Random::Seed(42);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Random, ShuffleKeepsEveryItem) {
  Random::Seed(3);
  std::array<int, 6> items{1, 2, 3, 4, 5, 6};
  Random::Shuffle(std::span<int>(items));
  // A set drops duplicates, so an item overwritten by a copy of another would leave fewer than
  // six.
  std::set<int> after(items.begin(), items.end());
  EXPECT_EQ(after.size(), 6u);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  };
  for (const Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.4f, 2},
                       Case{2.6f, 3}}) {
    EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace grondel
