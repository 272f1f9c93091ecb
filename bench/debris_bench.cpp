// The busiest destruction of a run: in the fury the world runs at twice the base speed (144 units/s) and
// the hero breaks 20 obstacles a second, each into 15 pieces, while 16 ground tiles scroll by their
// transforms and a cleaner volume recycles what slides out on the left. Measured: one frame of simulation
// and physics (the engine's frame without drawing: physics steps, the pieces' and tiles' steps, the
// destructions), heap allocations per warm frame, and the live, flying and pooled pieces. A bare Box2D
// world with the same count of bodies (16 tiles, the pieces as small dynamic boxes falling on them), the
// physics of a floor, is measured in the same run.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "adversaries/Cleaner.h"
#include "adversaries/DebrisController.h"
#include "adversaries/Destructor.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/AllocationCounter.h"
#include "support/Smoke.h"
#include "world/WorldSpeed.h"

namespace grondel {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SPEED = 144.0f;
constexpr int TILES = 16;
constexpr float TILE_WIDTH = 18.0f;
constexpr float GROUND_Y = -28.0f;
/// A destruction every third frame: 20 a second.
constexpr int FRAMES_PER_DESTRUCTION = 3;
/// 40 x 24 texels: 5 x 3 pieces of 8 x 8.
constexpr int SPRITE_W = 40, SPRITE_H = 24;

struct BusyRun {
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  std::vector<Entity*> tiles;
  std::vector<Entity*> obstacles;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
  Destructor destructor;
  long frame = 0;
  int next = 0;

  BusyRun() {
    const Json layers = ReadJsonFile(DataPath("layers.json"));
    std::vector<std::string> names;
    for (const auto& n : layers.at("layers")) names.push_back(n.get<std::string>());
    Layers::SetNames(names);
    CollisionMatrix::Reset();
    world.LoadSettings();
    Shader::LoadDefinitions(DataPath("shaders.json"));
    Random::Seed(1);
    WorldSpeed::Set(SPEED);

    for (int i = 0; i < TILES; ++i) {
      Entity* tile = engine.CreateEntity("Tile");
      tile->SetTag("Ground");
      tile->SetLayer(Layers::IndexOf("Ground"));
      tile->SetPosition(Vec2(-96.0f + TILE_WIDTH * static_cast<float>(i), GROUND_Y));
      auto* box = tile->AddComponent<BoxCollider>();
      box->size = {TILE_WIDTH, 26.0f};
      box->offset = {9.0f, -13.0f};
      box->ApplyChanges();
      tiles.push_back(tile);
    }
    Entity* cleaner = engine.CreateEntity("Cleaner");
    cleaner->SetLayer(Layers::IndexOf("Cleaner"));
    cleaner->SetPosition(Vec2(50.0f, 20.0f));
    auto* volume = cleaner->AddComponent<BoxCollider>();
    volume->size = {360.0f, 200.0f};
    volume->isTrigger = true;
    cleaner->AddComponent<Cleaner>();

    engine.CreateEntity(Destructor::POOL_PARENT_NAME);
    Entity* parts = engine.CreateEntity("Obstacles Parts");
    Destructor::SetupDebrisPool();
    destructor.parent = parts;

    texture = Texture::Create(64, 64, Color32{180, 120, 60, 255});
    sprite = Sprite::Create(*texture, Rect(4, 4, SPRITE_W, SPRITE_H), {0.5f, 0.5f}, 1.0f);
    // The obstacles the hero meets, just ahead of him; each is broken where it stands.
    for (int i = 0; i < 4; ++i) {
      Entity* o = engine.CreateEntity("Obstacle");
      o->SetPosition(Vec2(-30.0f + 12.0f * static_cast<float>(i), GROUND_Y + SPRITE_H * 0.5f));
      o->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
      obstacles.push_back(o);
    }
  }

  void MoveTiles() {
    for (Entity* t : tiles) {
      Vec3 p = t->Position();
      p.x -= SPEED * FRAME;
      if (p.x + TILE_WIDTH < -96.0f) p.x += TILE_WIDTH * TILES;
      t->SetPosition(p);
    }
  }

  void Frame() {
    MoveTiles();
    if (frame % FRAMES_PER_DESTRUCTION == 0) {
      Entity& o = *obstacles[static_cast<size_t>(next++ % static_cast<int>(obstacles.size()))];
      destructor.DynamicDestruct(o, {-60.0f, GROUND_Y + 12.0f}, SPEED);
    }
    engine.Frame(FRAME);
    ++frame;
  }

  int LivePieces() const { return Live(false); }
  int FlyingPieces() const { return Live(true); }
  int Live(bool flyingOnly) const {
    int n = 0;
    for (Entity* child : engine.Find("Obstacles Parts")->Children()) {
      if (!child->IsActiveSelf()) continue;
      if (flyingOnly && child->GetComponent<DebrisController>()->IsMovingWithGround()) continue;
      ++n;
    }
    return n;
  }
};

void BM_BusiestDestructionFrame(benchmark::State& state) {
  BusyRun run;
  for (int i = 0, n = bench::WarmUp(1800); i < n; ++i) run.Frame();  // thirty seconds: the pool has grown to what the run needs
  const long before = bench::Allocations();
  long frames = 0;
  double live = 0.0, flying = 0.0;
  for (auto _ : state) {
    run.Frame();
    ++frames;
    state.PauseTiming();
    live += run.LivePieces();
    flying += run.FlyingPieces();
    state.ResumeTiming();
  }
  // The counting above allocates nothing either; the figure is the frames' own.
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
  state.counters["live pieces"] = live / static_cast<double>(frames);
  state.counters["flying pieces"] = flying / static_cast<double>(frames);
  state.counters["pooled"] = Destructor::PooledCount();
  state.counters["bodies"] = run.world.BodyCount();
}
BENCHMARK(BM_BusiestDestructionFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Iterations(1200));

/// The floor: a bare Box2D world of 16 tiles moved by SetTransform and `pieces` small dynamic boxes (1 kg,
/// rotation fixed, colliding with the tiles only) falling on them, stepped at the game's 0.02 s; per step.
void BM_BareBox2DStep(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0.0f, -30.0f));
  std::vector<b2Body*> tiles;
  for (int i = 0; i < TILES; ++i) {
    b2BodyDef def;
    def.position.Set((-96.0f + TILE_WIDTH * static_cast<float>(i) + 9.0f) * 0.1f, (GROUND_Y - 13.0f) * 0.1f);
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(0.9f, 1.3f);
    b->CreateFixture(&s, 0.0f);
    tiles.push_back(b);
  }
  for (int i = 0; i < pieces; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    def.position.Set((-90.0f + static_cast<float>(i % 40) * 4.5f) * 0.1f, (-10.0f + static_cast<float>(i / 40) * 5.0f) * 0.1f);
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(0.4f, 0.4f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1.0f / (0.8f * 0.8f);
    fd.filter.categoryBits = 0x2;
    fd.filter.maskBits = 0x1;
    b->CreateFixture(&fd);
  }
  auto move = [&] {
    for (b2Body* t : tiles) {
      b2Vec2 p = t->GetPosition();
      p.x -= SPEED * 0.1f * 0.02f;
      if (p.x < -10.5f) p.x += TILE_WIDTH * TILES * 0.1f;
      t->SetTransform(p, 0.0f);
      for (b2ContactEdge* ce = t->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }
  };
  for (int i = 0; i < 100; ++i) {
    move();
    world.Step(0.02f, 8, 3);
  }
  for (auto _ : state) {
    move();
    world.Step(0.02f, 8, 3);
  }
  state.counters["bodies"] = world.GetBodyCount();
  state.counters["contacts"] = world.GetContactCount();
}
// All the live pieces simulated, as a floor would count them; and only the flying ones, as the game
// simulates them (landed pieces leave the simulation).
BENCHMARK(BM_BareBox2DStep)->Arg(300)->Arg(55)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
