// The spawner's clones made ahead: how many, what they leave of the random sequence, and what a spawn
// then takes.

#include "world/SpawnFixture.h"

#include "platform/scene/ClonePool.h"

namespace grondel::testing {
namespace {

TEST_F(SpawnTest, ClonesMadeAheadCoverTheEnvironmentsAndLeaveTheRandomSequenceAlone) {
  SpawnGroup coins;
  coins.count = 5;
  coins.countVariation = 2;
  coins.prefabs = {bonus, bonus, bonus, enemy};  // a group member listed three times in four
  env.bonusesGroups = {coins};
  EnvironmentType second = env;
  second.enemiesPrefabs = {enemy, enemy};

  Random::Seed(11);
  const float expected = [] {
    Random::Seed(11);
    return Random::Value();
  }();
  Random::Seed(11);
  spawner->PrepareClones({env, second});
  EXPECT_EQ(Random::Value(), expected) << "making clones ahead draws nothing from the game's sequence";

  ClonePool& pool = engine.System<ClonePool>();
  // Three of each single; a group member as often as three of its groups may hold it: 7 × 3/4 → 6 coins
  // a group, and 7 × 1/4 → 2 enemies a group, at the most of both environments.
  EXPECT_EQ(pool.Kept(*obstacle), 3);
  EXPECT_EQ(pool.Kept(*bonus), 18);
  EXPECT_EQ(pool.Kept(*enemy), 6);

  // Spawns take them: nothing is cloned, and each spawned thing is one fewer kept.
  spawner->OnNewEnvironment(env);
  spawner->OnStartGame();
  const long made = pool.Made();
  const int keptBefore = pool.Kept(*obstacle) + pool.Kept(*enemy) + pool.Kept(*bonus);
  Feed(Grounds(12));
  Frames(60);
  const size_t out = enemies->Children().size() + obstacles->Children().size() + bonuses->Children().size();
  ASSERT_GT(out, 2u);
  EXPECT_EQ(pool.Made(), made) << "nothing cloned";
  EXPECT_EQ(pool.Kept(*obstacle) + pool.Kept(*enemy) + pool.Kept(*bonus), keptBefore - static_cast<int>(out));

  // One given back goes under the pool's holder, ready for the next spawn.
  Entity* taken = obstacles->Children().empty() ? enemies->Children().back() : obstacles->Children().back();
  ReleaseClone(*taken);
  EXPECT_EQ(taken->Parent()->Name(), "Clone Pool");
  EXPECT_FALSE(taken->IsActiveInHierarchy());
  EXPECT_EQ(pool.Kept(*obstacle) + pool.Kept(*enemy) + pool.Kept(*bonus), keptBefore - static_cast<int>(out) + 1);
}

}  // namespace
}  // namespace grondel::testing
