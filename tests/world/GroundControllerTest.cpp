/*
 * Follows the ground as it lays, classifies, recycles and counts tiles from a catalogue of
 * environments. Init lays the first tiles; after that MoveGround shifts them left and
 * RegenerateGroundTiles lays again those that have left the range, raising an event for each.
 * Where the order of kinds matters, the ground holds a single tile, so each recycling makes one
 * tile event and the events spell out the sequence. Listeners subscribe before Init, because an
 * environment can begin among the first tiles, which raise no tile event themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/files/FileSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/GameState.h"
#include "support/TempData.h"
#include "world/WorldFixture.h"

namespace grondel::testing {
namespace {

using Kinds = std::vector<std::string>;

/// Lays a one-tile ground and recycles it tile by tile, writing down what each tile is and when an
/// environment begins ("env"), in the order the events come.
class SequenceRecorder {
 public:
  SequenceRecorder(GroundController& ground, std::vector<EnvironmentType>& catalogue) : ground_(ground) {
    ground.OnNewEnvironment.Subscribe([this] { log.push_back("env"); });
    ground.OnNewTile.Subscribe([this](Entity*, TileType type) { log.push_back(std::string(NameOf(type))); });
    ground.Init(catalogue);
    // The first tile is laid without an event: tell it by its tag and sprite.
    const Entity& first = *ground.Tiles().front().Get();
    const Sprite* sprite = first.GetComponent<SpriteRenderer>()->sprite;
    initial = first.Tag() == "Ground" ? "Ground/" : first.Tag() + "/";
    initialSprite = sprite;
  }

  /// Lays `count` more tiles.
  void Lay(int count) {
    for (int i = 0; i < count; ++i) {
      // A tile whose right edge lies exactly on the left bound stays, so the extra half unit is
      // what makes each pass recycle the tile.
      ground_.MoveGround(ground_.GetTileWidth() + 0.5f);
      ground_.RegenerateGroundTiles();
    }
  }

  Kinds log;
  std::string initial;
  const Sprite* initialSprite = nullptr;

 private:
  GroundController& ground_;
};

Kinds Repeat(const std::string& kind, int n) { return Kinds(static_cast<size_t>(n), kind); }
Kinds Join(std::initializer_list<Kinds> parts) {
  Kinds all;
  for (const Kinds& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(WorldTest, GroundController_LaysSixteenTilesFromTheLeftBoundWithoutNewTileEvents) {
  std::vector<EnvironmentType> catalogue{Environment(100)};
  GroundController* ground = MakeGround();
  int newTiles = 0;
  ground->OnNewTile.Subscribe([&](Entity*, TileType) { ++newTiles; });
  ground->Init(catalogue);
  ASSERT_EQ(ground->Tiles().size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    const Vec3 p = ground->Tiles()[i]->Position();
    EXPECT_FLOAT_EQ(p.x, -96.0f + 18.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(p.y, -28.0f);
  }
  EXPECT_EQ(newTiles, 0);
  EXPECT_EQ(ground->GetTileIndexWithinEnvironment(), 16);
}

TEST_F(WorldTest, GroundController_InitialTilesRaiseTheNewEnvironmentOfAnEndAmongThem) {
  std::vector<EnvironmentType> catalogue{Environment(10), Environment(100)};
  GroundController* ground = MakeGround();
  Kinds log;
  // The index is read while the event is raised: 1 shows that the ground has already moved on to
  // the new environment by then.
  ground->OnNewEnvironment.Subscribe([&] { log.push_back("env " + std::to_string(ground->GetEnvironmentIndex())); });
  ground->OnNewTile.Subscribe([&](Entity*, TileType) { log.push_back("tile"); });
  ground->Init(catalogue);
  EXPECT_EQ(log, Kinds{"env 1"});
  // Tiles 0 to 9 fill the first environment, with the end look on tile 9; the other 6 of the 16
  // belong to the second.
  EXPECT_EQ(ground->GetTileIndexWithinEnvironment(), 6);
  EXPECT_EQ(ground->Tiles()[9]->GetComponent<SpriteRenderer>()->sprite, EndSprite());
}

struct SequenceCase {
  const char* name;
  // Each pair is an environment's length and its pits. Pit positions count from 1: {5, 2} makes
  // tiles 5 and 6 the pit, with TrapStart on tile 4 and TrapEnd on tile 7.
  std::vector<std::pair<int, std::vector<Trap>>> environments;
  bool generateTraps;
  Kinds expected;  // from the first tile on, "env" where the new-environment event comes
};

TEST_F(WorldTest, GroundController_ClassifiesEveryTileOfTheSequence) {
  // An end tile outranks a pit: in a length of 6, {4, 5} asks for tiles 4 to 8, but only 4 and 5
  // become pit because tile 6 is the end. A pit at tile 1 has no room for its start edge, and it
  // blocks the pit listed behind it. "env" stands before "EnvironmentEnd" because that event comes
  // ahead of the end tile's own.
  const std::vector<SequenceCase> cases = {
      {"one pit in the last environment",
       {{20, {{5, 2}}}},
       true,
       Join({Repeat("Ground", 3), {"TrapStart", "Trap", "Trap", "TrapEnd"}, Repeat("Ground", 12), {"LastEnvironmentEnd"},
             Repeat("Ground", 3)})},
      {"two environments, the second with a pit right after its start",
       {{5, {}}, {4, {{2, 1}}}},
       true,
       Join({Repeat("Ground", 4), {"env", "EnvironmentEnd", "TrapStart", "Trap", "TrapEnd", "LastEnvironmentEnd"},
             Repeat("Ground", 2)})},
      {"a pit still open at the end gives way to the end tile",
       {{6, {{4, 5}}}, {3, {}}},
       true,
       Join({Repeat("Ground", 2), {"TrapStart", "Trap", "Trap", "env", "EnvironmentEnd"}, Repeat("Ground", 2),
             {"LastEnvironmentEnd", "Ground"}})},
      {"a pit open at the very last end is closed, not endless",
       {{6, {{4, 5}}}},
       true,
       Join({Repeat("Ground", 2), {"TrapStart", "Trap", "Trap", "LastEnvironmentEnd"}, Repeat("Ground", 6)})},
      {"a pit starting at tile 1 is never made, nor any after it",
       {{8, {{1, 1}, {4, 1}}}},
       true,
       Join({Repeat("Ground", 7), {"LastEnvironmentEnd"}})},
      {"no pits when they are switched off",
       {{6, {{2, 2}}}, {4, {{2, 1}}}},
       false,
       Join({Repeat("Ground", 5), {"env", "EnvironmentEnd"}, Repeat("Ground", 3), {"LastEnvironmentEnd", "Ground"}})},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EnvironmentType> catalogue;
    for (const auto& [length, traps] : c.environments) catalogue.push_back(Environment(length, traps));
    GroundController* ground = MakeGround({0.0f, 0.0f}, 1);
    // Set before the recorder is built, since its constructor calls Init.
    ground->generateTraps = c.generateTraps;
    SequenceRecorder recorder(*ground, catalogue);
    ASSERT_EQ(recorder.initial, "Ground/");
    ASSERT_EQ(recorder.initialSprite, GroundSprite());
    int tiles = 0;
    for (const std::string& k : c.expected) tiles += k == "env" ? 0 : 1;
    // "env" entries are not tiles, and Init has already laid the first one: the first case lists
    // 23 tiles, so 22 are laid here.
    recorder.Lay(tiles - 1);
    EXPECT_EQ(Join({{"Ground"}, recorder.log}), c.expected);
  }
}

TEST_F(WorldTest, GroundController_GivesEachKindItsLook) {
  // Laying 9 tiles after the first reaches every branch below: tile 2 is the start edge, 3 and 4
  // the pit, 5 the end edge, 6 to 8 plain, 9 the environment's end and 10 the next environment's
  // first plain tile.
  std::vector<EnvironmentType> catalogue{Environment(9, {{3, 2}}), Environment(50)};
  catalogue[0].tinyObjectChances = 0.0f;  // every plain tile carries a decoration
  catalogue[1].tinyObjectChances = 0.0f;
  GroundController* ground = MakeGround({0.0f, 0.0f}, 1);
  // The one tile is recycled again and again: look at it as each event comes.
  std::vector<TileType> seen;
  ground->OnNewTile.Subscribe([&](Entity* tile, TileType type) {
    seen.push_back(type);
    SCOPED_TRACE(std::string(NameOf(type)));
    const SpriteRenderer* own = tile->GetComponent<SpriteRenderer>();
    Entity* inner = tile->Children().front();
    switch (type) {
      case TileType::TrapStart:
        EXPECT_EQ(tile->Tag(), "TrapEdge");
        EXPECT_EQ(own->sprite, TrapStartSprite());
        EXPECT_EQ(inner->GetComponent<SpriteRenderer>()->sprite, TrapStartSprite());
        break;
      case TileType::TrapEnd:
        EXPECT_EQ(tile->Tag(), "TrapEdge");
        EXPECT_EQ(own->sprite, TrapEndSprite());
        break;
      case TileType::Trap: {
        EXPECT_EQ(tile->Tag(), "Trap");
        EXPECT_EQ(own->sprite, TrapSprite());
        const Color c = inner->GetComponent<SpriteRenderer>()->color;
        EXPECT_EQ(c.b, 0.0f);
        EXPECT_EQ(c.a, 1.0f);
        break;
      }
      case TileType::EnvironmentEnd:
        EXPECT_EQ(tile->Tag(), "Ground");
        EXPECT_EQ(own->sprite, EndSprite());
        // Decorations are certain on plain tiles here, so a hidden child comes from the end tile's
        // own rule and not from chance.
        EXPECT_FALSE(inner->IsActiveSelf());
        break;
      default:
        EXPECT_EQ(tile->Tag(), "Ground");
        EXPECT_EQ(own->sprite, GroundSprite());
        EXPECT_TRUE(inner->IsActiveSelf());
        EXPECT_EQ(inner->GetComponent<SpriteRenderer>()->sprite, TinySprite());
        break;
    }
  });
  SequenceRecorder recorder(*ground, catalogue);
  recorder.Lay(9);
  EXPECT_EQ(seen.size(), 9u);
}

TEST_F(WorldTest, GroundController_RecyclesOnlyTilesWhollyLeftOfRange) {
  std::vector<EnvironmentType> catalogue{Environment(1000)};
  GroundController* ground = MakeGround();
  int newTiles = 0;
  ground->OnNewTile.Subscribe([&](Entity*, TileType) { ++newTiles; });
  ground->Init(catalogue);
  Entity* first = ground->Tiles().front().Get();

  ground->MoveGround(18.0f);  // the first tile's right edge is now exactly on the left bound
  ground->RegenerateGroundTiles();
  EXPECT_EQ(newTiles, 0);
  EXPECT_EQ(ground->Tiles().front().Get(), first);

  ground->MoveGround(0.25f);
  ground->RegenerateGroundTiles();
  EXPECT_EQ(newTiles, 1);
  ASSERT_EQ(ground->Tiles().size(), 16u);
  EXPECT_EQ(ground->Tiles().back().Get(), first);
  // The tile is placed from its neighbour's position, not from a bound, so the 0.25 overshoot
  // leaves no gap.
  EXPECT_FLOAT_EQ(first->Position().x, ground->Tiles()[14]->Position().x + 18.0f);
  for (size_t i = 1; i < ground->Tiles().size(); ++i) {
    EXPECT_FLOAT_EQ(ground->Tiles()[i]->Position().x - ground->Tiles()[i - 1]->Position().x, 18.0f);
  }
}

TEST_F(WorldTest, GroundController_RelaysEveryTileFromTheLeftBoundWhenAllHaveLeft) {
  std::vector<EnvironmentType> catalogue{Environment(1000)};
  GroundController* ground = MakeGround();
  int newTiles = 0;
  ground->OnNewTile.Subscribe([&](Entity*, TileType) { ++newTiles; });
  ground->Init(catalogue);
  // 16 tiles span 288 units, so a shift of 1000 leaves no neighbour to join on to and laying
  // starts again at the left bound.
  ground->MoveGround(1000.0f);
  ground->RegenerateGroundTiles();
  EXPECT_EQ(newTiles, 16);
  for (size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(ground->Tiles()[i]->Position().x, -96.0f + 18.0f * static_cast<float>(i));
}

TEST_F(WorldTest, GroundController_PoolsStopGrowingOnceEveryKindHasBeenSeen) {
  std::vector<EnvironmentType> catalogue{Environment(40, {{5, 3}, {15, 4}, {30, 2}}), Environment(30, {{4, 6}})};
  catalogue.push_back(Environment(5000, {{10, 5}}));
  GroundController* ground = MakeGround();
  ground->Init(catalogue);
  auto layFor = [&](int tiles) {
    for (int i = 0; i < tiles; ++i) {
      ground->MoveGround(18.0f * 1.01f);
      ground->RegenerateGroundTiles();
    }
  };
  // At 1.01 widths a pass this lays about 101 tiles after the first 16, which goes past both short
  // environments (70 tiles) and the third one's pit, so ground, pit and edge tiles have all been
  // needed. The next 2000 passes stay within the third environment's 5000 tiles.
  layFor(100);
  const int cloned = ground->ClonedTilesCount();
  const size_t pooled = ground->GroundPoolSize() + ground->TrapPoolSize() + ground->TrapEdgePoolSize();
  layFor(2000);
  EXPECT_EQ(ground->ClonedTilesCount(), cloned);
  EXPECT_EQ(ground->Tiles().size(), 16u);
  EXPECT_EQ(ground->GroundPoolSize() + ground->TrapPoolSize() + ground->TrapEdgePoolSize(), pooled);
  // Pooled tiles and the 16 laid out are separate, so together they cannot outnumber the clones
  // made; a tile pooled twice could break this.
  EXPECT_LE(static_cast<int>(pooled) + 16, cloned);
}

TEST_F(WorldTest, GroundController_CountsTilesOfTheRunAndKeepsTheLargerRecord) {
  TempDir dir;
  // The path is set before the state exists, so that a record saved at game over lands in the
  // temporary directory.
  Files::SetPersistentDataPath(dir.Path());
  GameState* state = engine.CreateEntity("State")->AddComponent<GameState>();
  state->saveData.recordRunTilesTraveled = 7;
  state->saveData.tilesTraveled = 100;
  std::vector<EnvironmentType> catalogue{Environment(1000)};
  GroundController* ground = MakeGround({0.0f, 0.0f}, 1);
  SequenceRecorder recorder(*ground, catalogue);
  recorder.Lay(3);  // before the run: not counted
  ground->OnStartGame();
  recorder.Lay(5);
  EXPECT_EQ(ground->GetLastRunTilesTraveled(), 5);
  // The total grows during the run, 100 + 5, while the record is compared at game over: 5 does not
  // replace 7.
  EXPECT_EQ(state->saveData.tilesTraveled, 105);
  ground->OnGameOver();
  recorder.Lay(4);
  EXPECT_EQ(ground->GetLastRunTilesTraveled(), 5);
  EXPECT_EQ(state->saveData.recordRunTilesTraveled, 7);

  // The run's count starts from 0 again, so 9 beats the record of 7, while the total carries on to
  // 105 + 9 = 114.
  ground->OnStartGame();
  recorder.Lay(9);
  ground->OnGameOver();
  EXPECT_EQ(state->saveData.recordRunTilesTraveled, 9);
  EXPECT_EQ(state->saveData.tilesTraveled, 114);
}

TEST_F(WorldTest, GroundController_RefusesACatalogueWithoutGroundOrPitSprites) {
  const struct {
    const char* pointer;
    void (*breakIt)(EnvironmentType&);
  } cases[] = {
      {"/environments/1/groundSprites", [](EnvironmentType& e) { e.groundSprites.clear(); }},
      {"/environments/1/trapSprites", [](EnvironmentType& e) { e.trapSprites.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    // The second environment is the one broken, so the error's pointer must carry index 1; it has
    // a pit, so its pit sprites are in use.
    std::vector<EnvironmentType> catalogue{Environment(10), Environment(10, {{3, 1}})};
    c.breakIt(catalogue[1]);
    GroundController* ground = MakeGround();
    try {
      ground->Init(catalogue);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer);
    }
  }
}

}  // namespace
}  // namespace grondel::testing
