#pragma once

// A small world for the physical side of debris, obstacles and bonuses: the game's own layer names, layer
// rules and gravity (data/layers.json, data/physics.json), ground boxes on the "Ground" layer, a cleaner
// volume, and a world speed set here.

#include <gtest/gtest.h>

#include <string>

#include "adversaries/Cleaner.h"
#include "adversaries/DebrisController.h"
#include "adversaries/Destructor.h"
#include "platform/core/Engine.h"
#include "platform/data/DataRoot.h"
#include "platform/render/Shader.h"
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
#include "world/WorldSpeed.h"

namespace grondel::testing {

class DebrisWorldTest : public ::testing::Test {
 public:
  DebrisWorldTest() {
    std::vector<std::string> names;
    const Json layers = ReadJsonFile(DataPath("layers.json"));
    for (const auto& n : layers.at("layers")) names.push_back(n.get<std::string>());
    Layers::SetNames(names);
    CollisionMatrix::Reset();
    world.LoadSettings();
    Random::Seed(11);
    WorldSpeed::Reset();
    holder = engine.CreateEntity(Destructor::POOL_PARENT_NAME);
    Shader::LoadDefinitions(DataPath("shaders.json"));
    Destructor::SetupDebrisPool();
  }
  ~DebrisWorldTest() override {
    WorldSpeed::Reset();
    CollisionMatrix::Reset();
  }

  static int Layer(const char* name) { return Layers::IndexOf(name); }

  /// Frames of exactly one physics step each.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(Time::FIXED_DELTA_TIME);
  }

  /// A ground tile like the world's: a static box on "Ground", its top at `top`.
  Entity* Ground(float x, float top, float width = 18.0f, const char* tag = "Ground") {
    Entity* tile = engine.CreateEntity(std::string("Tile ") + tag);
    tile->SetTag(tag);
    tile->SetLayer(Layer("Ground"));
    tile->SetPosition(Vec2(x, top - 5.0f));
    auto* box = tile->AddComponent<BoxCollider>();
    box->size = {width, 10.0f};
    box->ApplyChanges();
    return tile;
  }

  /// The cleaner's volume centred at (cx, cy).
  Cleaner* MakeCleaner(Vec2 center, Vec2 size) {
    Entity* e = engine.CreateEntity("Cleaner");
    e->SetLayer(Layer("Cleaner"));
    e->SetPosition(center);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return e->AddComponent<Cleaner>();  // reads its box at creation
  }

  /// Takes a piece from the pool and sends it off as the destructor does: placed, parented and set up
  /// while inactive, then activated, then pushed.
  DebrisController* Launch(Vec2 position, Vec2 size, Vec2 force, bool staticDebris = false) {
    Entity* piece = Destructor::GetDebrisFromPool();
    piece->SetLayer(Layer("Debris"));
    piece->SetPosition(position);
    auto* debris = piece->GetComponent<DebrisController>();
    debris->SetupDebris(staticDebris);
    debris->SetPieceSize(size);
    piece->SetActive(true);
    debris->Push(force);
    return debris;
  }

  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  Entity* holder = nullptr;
};

}  // namespace grondel::testing
