#pragma once

// What the enemy tests share: an engine of their own with a game controller scrolling the world, a hero
// stand-in (a plain entity tagged "Player" with a collider, as the real hero is), enemies built in code
// with a small sprite to break, and a save record to count kills in.

#include <gtest/gtest.h>

#include <memory>

#include "adversaries/Destructor.h"
#include "adversaries/EnemyController.h"
#include "game/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "progress/GameState.h"
#include "support/TempData.h"
#include "world/WorldSpeed.h"

namespace grondel::testing {

class EnemyFixture : public ::testing::Test {
 public:
  static constexpr float WORLD_SPEED = 72.0f;
  static constexpr float STEP = 0.02f;

  void SetUp() override {
    // The game's layers and their collisions: the rock that bounces off the hero falls through him.
    const Json layers = ReadJsonFile(DataPath("layers.json"));
    Layers::SetNames(layers.at("layers").get<std::vector<std::string>>());
    engine_.System<PhysicsWorld>().LoadSettings();
    Files::SetPersistentDataPath(saves_.Path());
    Entity* state = engine_.CreateEntity("Game State");
    state->AddComponent<GameState>();
    Entity* game = engine_.CreateEntity("Game");
    controller_ = game->AddComponent<GameController>();
    controller_->baseSpeed = WORLD_SPEED;
    // The world moves at the game's base speed, as in a run.
    WorldSpeed::Set(WORLD_SPEED);
    engine_.CreateEntity(Destructor::POOL_PARENT_NAME);
    Destructor::SetupDebrisPool();
    texture_ = Texture::Create(16, 24, Color32{255, 255, 255, 255});
    sprite_ = Sprite::Create(*texture_, Rect(0, 0, 16, 24), {0.5f, 0.5f});
    material_ = Material::Create("Sprite");
  }


  /// The hero stand-in: a "Player" entity at a position, with a body-sized collider.
  Entity& Hero(Vec3 position, Vec2 size = {10.0f, 26.0f}) {
    Entity* hero = engine_.CreateEntity("Hero");
    hero->SetTag("Player");
    hero->SetLayer(Layers::IndexOf("Player"));
    hero->SetPosition(position);
    hero->AddComponent<BoxCollider>()->size = size;
    return *hero;
  }

  /// An enemy of kind T at a position: tagged "Enemy", a body without gravity (the tests have no ground),
  /// a collider and a sprite to break.
  template <typename T>
  T& Enemy(Vec3 position = {0.0f, 0.0f, 0.0f}) {
    Entity* e = engine_.CreateEntity("Enemy");
    e->SetTag("Enemy");
    e->SetLayer(Layers::IndexOf("Enemy"));
    e->SetPosition(position);
    auto* sr = e->AddComponent<SpriteRenderer>();
    sr->sprite = sprite_.get();
    Rigidbody* rb = e->AddComponent<Rigidbody>();
    rb->gravityScale = 0.0f;
    rb->freezeRotation = true;
    e->AddComponent<BoxCollider>()->size = {12.0f, 24.0f};
    T* enemy = e->AddComponent<T>();
    enemy->destructor.debrisMaterial = material_.get();
    return *enemy;
  }

  void Frames(int count, float dt = STEP) {
    for (int i = 0; i < count; ++i) engine_.Frame(dt);
  }
  int Kills() const { return GameState::instance ? GameState::instance->saveData.killedEnemies : -1; }

  TempDir saves_;
  Engine engine_;
  GameController* controller_ = nullptr;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Material> material_;
};

}  // namespace grondel::testing
