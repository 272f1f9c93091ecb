// What the spawner makes on a scripted sequence of new tiles.

#include <algorithm>

#include "world/SpawnFixture.h"

namespace grondel::testing {
namespace {

using T = TileType;
using Made = std::vector<std::string>;

TEST_F(SpawnTest, CountersCountEveryTileButSpawnOnlyOnGroundTiles) {
  env.enemyChance = 0.0f;  // obstacles only (a random value of exactly 0 aside)
  struct Case {
    const char* what;
    std::vector<TileType> tiles;
    Made made;
  } cases[] = {
      {"plain ground: the first after 3 tiles, then every 4; bonuses after 2, then every 5",
       Grounds(12), {".", "B", "O", ".", ".", ".", "OB", ".", ".", ".", "O", "B"}},
      {"a spawn due on a pit waits for the next ground tile and counts on from there",
       {T::Ground, T::TrapStart, T::Trap, T::Trap, T::TrapEnd, T::Ground, T::Ground, T::Ground, T::Ground, T::Ground},
       {".", ".", ".", ".", ".", "OB", ".", ".", ".", "O"}},
      {"nor on an environment's end tile",
       {T::Ground, T::Ground, T::EnvironmentEnd, T::Ground, T::LastEnvironmentEnd, T::Ground},
       {".", "B", ".", "O", ".", "."}},
  };
  for (const Case& c : cases) {
    spawner->OnNewEnvironment(env);
    spawner->OnStartGame();
    EXPECT_EQ(Feed(c.tiles), c.made) << c.what;
  }
}

TEST_F(SpawnTest, NothingIsCreatedBeforeARunNorAfterGameOverThoughTheTilesAreCounted) {
  spawner->OnNewEnvironment(env);
  EXPECT_TRUE(spawner->IsGameOver());
  EXPECT_EQ(Feed(Grounds(3)), (Made{".", ".", "."}));
  EXPECT_EQ(spawner->WaitTilesCount(), 4) << "the spawn due on tile 3 made nothing, and the counter was drawn again";
  spawner->OnStartGame();  // draws the enemy-or-obstacle counter again, not the bonus counter
  EXPECT_EQ(spawner->WaitTilesCount(), 3);
  EXPECT_EQ(spawner->BonusesWaitTilesCount(), 4);
  spawner->OnGameOver();
  EXPECT_EQ(Feed(Grounds(12)), Made(12, "."));
}

TEST_F(SpawnTest, ChancesAndSwitchesChooseBetweenEnemiesAndObstacles) {
  env.firstTilesToNextSpawn = 1;
  env.tilesToNextSpawn = 1;
  env.bonusesFirstTilesToNextSpawn = 1000;
  struct Case {
    const char* what;
    float enemyChance;
    bool spawnEnemies, spawnObstacles;
    float enemyShare;  // expected share of enemies among the things made
    int things;        // expected number of things made out of 400 due spawns
  } cases[] = {
      {"a third of enemies", 0.3f, true, true, 0.3f, 400},
      {"enemies switched off: obstacles only", 0.9f, false, true, 0.0f, 400},
      {"obstacles switched off: enemies only", 0.1f, true, false, 1.0f, 400},
      {"both off: nothing", 0.5f, false, false, 0.0f, 0},
  };
  for (const Case& c : cases) {
    env.enemyChance = c.enemyChance;
    spawner->spawnEnemies = c.spawnEnemies;
    spawner->spawnObstacles = c.spawnObstacles;
    spawner->OnNewEnvironment(env);
    spawner->OnStartGame();
    int e = 0, o = 0;
    for (const std::string& m : Feed(Grounds(400))) {
      e += m == "E" ? 1 : 0;
      o += m == "O" ? 1 : 0;
    }
    EXPECT_EQ(e + o, c.things) << c.what;
    if (c.things > 0) {
      EXPECT_NEAR(static_cast<float>(e) / static_cast<float>(e + o), c.enemyShare, 0.06f) << c.what;
    }
  }
}

TEST_F(SpawnTest, AnOnlyEnemyEnvironmentGetsOneEnemyAtMostAndNoObstaclesNorGroups) {
  SpawnGroup trio;
  trio.prefabs = {enemy};
  env.enemiesGroups = {trio};
  env.enemiesGroupChance = 1.0f;
  env.spawnOnlyOneEnemy = true;
  SpawnGroup coins;
  coins.count = 1;
  coins.countVariation = 0;
  coins.prefabs = {bonus};
  env.bonusesGroups = {coins};

  // The first due spawn lands on plain ground: one enemy, then nothing but bonuses.
  spawner->OnNewEnvironment(env);
  spawner->OnStartGame();
  const Made made = Feed(Grounds(20));
  EXPECT_EQ(std::count(made.begin(), made.end(), "E"), 1);
  EXPECT_EQ(made[2], "E");
  EXPECT_TRUE(spawner->IsOnlyEnemySpawned());
  for (const std::string& m : made) EXPECT_EQ(m.find('O'), std::string::npos);
  EXPECT_EQ(std::count(made.begin(), made.end(), "B"), 4) << "bonuses are not affected";

  // The next environment of the kind: its only enemy falls over a pit. The flag is set before the trap
  // check, so no other enemy is tried in that environment.
  for (Entity* child : std::vector<Entity*>(enemies->Children())) engine.Destroy(child);
  spawner->OnNewEnvironment(env);
  EXPECT_FALSE(spawner->IsOnlyEnemySpawned());
  Entity* tile = Tile(nextX, T::Ground);
  Tile(nextX, T::Trap);  // the enemy's trap check sees a pit below that x
  nextX += TILE;
  spawner->OnNewTile(*tile, T::Ground);
  spawner->OnNewTile(*tile, T::Ground);
  spawner->OnNewTile(*tile, T::Ground);
  EXPECT_TRUE(spawner->IsOnlyEnemySpawned());
  EXPECT_EQ(Feed(Grounds(20)), Made({".", ".", ".", "B", ".", ".", ".", ".", "B", ".", ".", ".", ".", "B", ".", ".", ".", ".", "B", "."}));
  Frames(1);
  EXPECT_TRUE(enemies->Children().empty());
}

TEST_F(SpawnTest, AnEnemyIsNeverPlacedOverAPitButAnObstacleIs) {
  env.firstTilesToNextSpawn = 1;
  env.tilesToNextSpawn = 1;
  env.bonusesFirstTilesToNextSpawn = 1000;
  for (const float chance : {1.0f, 0.0f}) {
    env.enemyChance = chance;
    spawner->OnNewEnvironment(env);
    spawner->OnStartGame();
    // The spawn falls due on a ground tile whose x lies over a pit tile (as at a pit's near edge).
    Entity* tile = Tile(nextX, T::Ground);
    Tile(nextX, T::Trap);
    nextX += TILE;
    const size_t e = enemies->Children().size(), o = obstacles->Children().size();
    spawner->OnNewTile(*tile, T::Ground);
    if (chance == 1.0f) {
      EXPECT_EQ(enemies->Children().size(), e) << "skipped over the pit";
    } else {
      ASSERT_EQ(obstacles->Children().size(), o + 1) << "obstacles get no trap check";
    }
  }
}

TEST_F(SpawnTest, GroupsSpreadTheirMembersAsTheWorldScrolls) {
  SpawnGroup coins;
  coins.count = 4;
  coins.countVariation = 0;
  coins.distance = 40.0f;
  coins.distanceVariation = 0.0f;
  coins.yOffset = 12.0f;
  coins.prefabs = {bonus};
  env.bonusesGroups = {coins};
  env.bonusesFirstTilesToNextSpawn = 1;
  env.firstTilesToNextSpawn = 1000;
  spawner->OnNewEnvironment(env);
  spawner->OnStartGame();
  nextX = 54.0f;  // the group starts at x = 54; the visible limit (the bonuses' spawn entity) is x = 100
  EXPECT_EQ(Feed({T::Ground}), Made({"B"}));
  ASSERT_EQ(bonuses->Children().size(), 2u) << "the second member's place (94) is already visible";
  EXPECT_NEAR(bonuses->Children()[0]->Position().x, 54.0f, 1e-4f);
  EXPECT_NEAR(bonuses->Children()[1]->Position().x, 94.0f, 1e-4f);
  EXPECT_NEAR(bonuses->Children()[0]->Position().y, 32.0f, 1e-4f) << "the spawn's y plus the group's offset";
  EXPECT_TRUE(spawner->BonusesGroup().spawning);

  // The next member is due when the world has scrolled 40 units: at 40 units/s, one second later, at
  // the previous member's creation x carried along, plus 40.
  WorldSpeed::Set(40.0f);
  Frames(49);
  EXPECT_EQ(bonuses->Children().size(), 2u);
  Frames(2);
  ASSERT_EQ(bonuses->Children().size(), 3u);
  EXPECT_NEAR(bonuses->Children()[2]->Position().x, 94.0f + 40.0f - 40.0f * 1.0f, 0.9f);

  // A new environment drops the members still to come.
  spawner->OnNewEnvironment(env);
  EXPECT_FALSE(spawner->BonusesGroup().spawning);
  Frames(100);
  EXPECT_EQ(bonuses->Children().size(), 3u);
}

TEST_F(SpawnTest, AGroupThatComesOutEmptyCreatesNothingAndGroupsFreezeAtGameOver) {
  SpawnGroup none;
  none.count = 0;
  none.countVariation = 0;
  none.prefabs = {enemy};
  env.enemiesGroups = {none};
  env.enemiesGroupChance = 1.0f;
  env.enemyChance = 1.0f;
  env.bonusesFirstTilesToNextSpawn = 1000;
  spawner->OnNewEnvironment(env);
  spawner->OnStartGame();
  EXPECT_EQ(Feed(Grounds(8)), Made(8, ".")) << "not even a single enemy in its place";

  SpawnGroup pair;
  pair.count = 2;
  pair.countVariation = 0;
  pair.distance = 300.0f;
  pair.distanceVariation = 0.0f;
  pair.prefabs = {enemy};
  env.enemiesGroups = {pair};
  spawner->OnNewEnvironment(env);
  Feed(Grounds(3));
  ASSERT_EQ(enemies->Children().size(), 1u);
  spawner->OnGameOver();
  WorldSpeed::Set(100.0f);
  Frames(300);
  EXPECT_EQ(enemies->Children().size(), 1u) << "after game over no clone is created";
}

}  // namespace
}  // namespace grondel::testing
