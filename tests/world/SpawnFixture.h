#pragma once

// A world for the spawner: the game's layers and rules, a spawner with its spawn and parts entities, small
// templates of an enemy, an obstacle and a bonus, and ground tiles built in code (18 wide, tops at y = 0,
// tagged by kind) that can be handed to the spawner as new tiles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "progress/EnvironmentType.h"
#include "world/SpawnController.h"
#include "world/WorldSpeed.h"

namespace grondel::testing {

class SpawnTest : public ::testing::Test {
 public:
  static constexpr float TILE = 18.0f;

  SpawnTest() {
    std::vector<std::string> names;
    const Json layers = ReadJsonFile(DataPath("layers.json"));
    for (const auto& n : layers.at("layers")) names.push_back(n.get<std::string>());
    Layers::SetNames(names);
    CollisionMatrix::Reset();
    world.LoadSettings();
    world.SetGravity({0, 0});
    Random::Seed(3);
    WorldSpeed::Reset();

    enemy = &TemplateLibrary::Add("SpawnTestEnemy", Json::parse(R"({"name": "Enemy", "tag": "Enemy",
        "components": [{"BoxCollider": {"size": [10, 20], "friction": 0}}, {"Rigidbody": {"gravityScale": 0}}]})"),
        "SpawnTestEnemy.json");
    obstacle = &TemplateLibrary::Add("SpawnTestObstacle", Json::parse(R"({"name": "Obstacle", "tag": "Obstacle",
        "components": [{"BoxCollider": {"size": [12, 12], "friction": 0}}, {"Rigidbody": {"gravityScale": 0}}]})"),
        "SpawnTestObstacle.json");
    bonus = &TemplateLibrary::Add("SpawnTestBonus", Json::parse(R"({"name": "Bonus", "tag": "Bonus",
        "components": [{"CircleCollider": {"radius": 4, "isTrigger": true}}, {"Rigidbody": {"bodyType": "Kinematic"}}]})"),
        "SpawnTestBonus.json");

    Entity* root = engine.CreateEntity("Spawner");
    enemies = engine.CreateEntity("Enemies Spawn", root);
    enemies->SetPosition(Vec2(100, 60));
    obstacles = engine.CreateEntity("Obstacles Spawn", root);
    obstacles->SetPosition(Vec2(100, 50));
    bonuses = engine.CreateEntity("Bonuses Spawn", root);
    bonuses->SetPosition(Vec2(100, 20));
    spawner = root->AddComponent<SpawnController>();
    spawner->groundLayerMask = LayerMask::Of(Layers::IndexOf("Ground"));
    spawner->enemiesSpawn = enemies;
    spawner->obstaclesSpawn = obstacles;
    spawner->bonusesSpawn = bonuses;
    spawner->enemiesParts = engine.CreateEntity("Enemies Parts");
    spawner->obstaclesParts = engine.CreateEntity("Obstacles Parts");

    // Fixed counters and no groups unless a test says otherwise.
    env.firstTilesToNextSpawn = 3;
    env.firstTilesToNextSpawnVariation = 0;
    env.tilesToNextSpawn = 4;
    env.tilesToNextSpawnVariation = 0;
    env.bonusesFirstTilesToNextSpawn = 2;
    env.bonusesFirstTilesToNextSpawnVariation = 0;
    env.bonusesTilesToNextSpawn = 5;
    env.bonusesTilesToNextSpawnVariation = 0;
    env.enemiesPrefabs = {enemy};
    env.obstaclesPrefabs = {obstacle};
    SpawnGroup single;
    single.count = 1;
    single.countVariation = 0;
    single.prefabs = {bonus};
    env.bonusesGroups = {single};
  }
  ~SpawnTest() override {
    WorldSpeed::Reset();
    CollisionMatrix::Reset();
  }

  /// A tile like the ground's: a box on "Ground", its top at `top`, tagged by kind.
  Entity* Tile(float x, TileType type, float top = 0.0f) {
    const char* tag = type == TileType::Trap ? "Trap" : (type == TileType::TrapStart || type == TileType::TrapEnd) ? "TrapEdge" : "Ground";
    Entity* tile = engine.CreateEntity(std::string("Tile ") + tag);
    tile->SetTag(tag);
    tile->SetLayer(Layers::IndexOf("Ground"));
    // A pit tile lies far below the ground line.
    tile->SetPosition(Vec2(x, (type == TileType::Trap ? top - 60.0f : top) - 5.0f));
    auto* box = tile->AddComponent<BoxCollider>();
    box->size = {TILE, 10.0f};
    box->ApplyChanges();
    return tile;
  }

  /// Lays `types` from x = 0 at the tile pitch and hands each to the spawner as a new tile; returns, for
  /// each tile, "E" (an enemy), "O" (an obstacle), "B" (a bonus) made on it, or "." for nothing.
  std::vector<std::string> Feed(const std::vector<TileType>& types) {
    std::vector<std::string> out;
    for (const TileType type : types) {
      Entity* tile = Tile(nextX, type);
      nextX += TILE;
      const size_t e = enemies->Children().size(), o = obstacles->Children().size(), b = bonuses->Children().size();
      spawner->OnNewTile(*tile, type);
      std::string made;
      if (enemies->Children().size() > e) made += "E";
      if (obstacles->Children().size() > o) made += "O";
      if (bonuses->Children().size() > b) made += "B";
      out.push_back(made.empty() ? "." : made);
    }
    return out;
  }
  static std::vector<TileType> Grounds(int n) { return std::vector<TileType>(static_cast<size_t>(n), TileType::Ground); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Time::FIXED_DELTA_TIME);
  }

  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  const Template* enemy = nullptr;
  const Template* obstacle = nullptr;
  const Template* bonus = nullptr;
  Entity* enemies = nullptr;
  Entity* obstacles = nullptr;
  Entity* bonuses = nullptr;
  SpawnController* spawner = nullptr;
  EnvironmentType env;
  float nextX = 0.0f;
};

}  // namespace grondel::testing
