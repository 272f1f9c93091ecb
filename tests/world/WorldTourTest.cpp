// The tour scene, the world of "Main" without a hero, run headless frame by frame: it passes through
// every environment of the real catalogue in order, with the tiles, pits and landmarks of each.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ProgramServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "progress/EnvironmentType.h"
#include "progress/GameData.h"
#include "support/GameAssets.h"
#include "world/BackgroundController.h"
#include "world/GroundController.h"
#include "world/WorldTour.h"

namespace grondel::testing {
namespace {

TEST(WorldTour, PassesThroughEveryEnvironmentWithItsPitsAndLandmarks) {
  // The catalogue names the bonuses' and the foes' templates: their controllers and sounds first.
  RegisterGameAssets();
  Random::Seed(7);
  Engine engine;
  ProgramServices::MakeAll();
  engine.Scenes().LoadNow("WorldTour");
  GroundController* ground = engine.Find("Ground")->GetComponent<GroundController>();
  const BackgroundController* background = engine.Find("Background")->GetComponent<BackgroundController>();
  const WorldTour* tour = engine.Find("World Tour")->GetComponent<WorldTour>();
  std::vector<int> order;
  std::set<std::string> landmarks;
  int pits = 0;
  ground->OnNewTile.Subscribe([&](Entity* tile, TileType type) {
    pits += type == TileType::Trap;
    EXPECT_TRUE(tile->IsActiveSelf());
  });
  ground->OnNewEnvironment.Subscribe([&] { order.push_back(ground->GetEnvironmentIndex()); });
  const int environments = static_cast<int>(GameData::instance ? GameData::instance->environments.size() : 0);
  int total = 0;
  for (int frame = 0; frame < 6000 && tour->EnvironmentsSeen() < environments; ++frame) {
    engine.Frame(1.0f / 60.0f);
    for (const auto& o : background->Objects()) {
      if (o.source && o.source->Name().find("/Landmark") != std::string::npos) landmarks.insert(o.source->Name());
    }
    total = frame;
  }
  ASSERT_GT(environments, 1);
  EXPECT_EQ(tour->EnvironmentsSeen(), environments) << "after " << total << " frames";
  std::vector<int> expected;
  for (int i = 1; i < environments; ++i) expected.push_back(i);
  EXPECT_EQ(order, expected);
  EXPECT_GT(pits, 20);
  // Every head of the catalogue with a landmark showed it.
  int heads = 0;
  for (const EnvironmentType& e : GameData::instance->environments) heads += !e.continuation && e.backgroundObjectPrefab;
  EXPECT_EQ(static_cast<int>(landmarks.size()), heads);
}

TEST(WorldTour, NoTwoNeighbouringGroundTilesShareAVariantAndEveryVariantShows) {
  RegisterGameAssets();
  Random::Seed(3);
  Engine engine;
  ProgramServices::MakeAll();
  engine.Scenes().LoadNow("WorldTour");
  GroundController* ground = engine.Find("Ground")->GetComponent<GroundController>();
  const WorldTour* tour = engine.Find("World Tour")->GetComponent<WorldTour>();
  auto spriteOf = [](const Entity* tile) {
    const SpriteRenderer* r = tile ? tile->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite : nullptr;
  };
  std::map<const Sprite*, int> shown;
  int groundTiles = 0, repeats = 0;
  ground->OnNewTile.Subscribe([&](Entity* tile, TileType type) {
    if (type != TileType::Ground && type != TileType::LastEnvironmentEnd) return;
    ++groundTiles;
    ++shown[spriteOf(tile)];
    // The new tile is the last of the row; its left neighbour is the one before it.
    const auto& tiles = ground->Tiles();
    ASSERT_GE(tiles.size(), 2u);
    if (spriteOf(tiles[tiles.size() - 2].Get()) == spriteOf(tile)) ++repeats;
  });
  const int environments = static_cast<int>(GameData::instance->environments.size());
  // Every environment, then a long stretch of the endless last one.
  int after = 0;
  for (int frame = 0; frame < 12000 && after < 2000; ++frame) {
    engine.Frame(1.0f / 60.0f);
    after += tour->EnvironmentsSeen() >= environments;
  }
  EXPECT_EQ(tour->EnvironmentsSeen(), environments);
  EXPECT_GT(groundTiles, 1000);
  EXPECT_EQ(repeats, 0) << "of " << groundTiles << " ground tiles";
  for (const EnvironmentType& e : GameData::instance->environments) {
    EXPECT_GE(e.groundSprites.size(), 4u) << "enough variants that a pattern does not come back at once";
    for (const Sprite* s : e.groundSprites) EXPECT_GT(shown[s], 0) << "a variant never laid";
  }
}

}  // namespace
}  // namespace grondel::testing
