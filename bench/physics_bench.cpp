// The physics layer under the load of a busy run: 16 ground tiles moved by their transforms every step,
// 20 dynamic bodies and 300 debris pieces. Measured: one physics step (the world's sync, Box2D's step,
// the poses written back, contacts delivered) and the queries the game makes, with heap allocations
// counted once warm. A bare Box2D world with the same bodies is measured alongside as the floor.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include <box2d/box2d.h>

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace grondel {
namespace {

constexpr float STEP = 0.02f;
constexpr int TILES = 16;
constexpr float TILE_WIDTH = 18.0f;

/// The run's physics load in an engine of its own.
struct RunWorld {
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  std::vector<Entity*> tiles;
  int ground = 0;
  int debris = 0;

  RunWorld() {
    Layers::SetNames(
        {"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
    CollisionMatrix::Reset();
    ground = Layers::IndexOf("Ground");
    debris = Layers::IndexOf("Debris");
    CollisionMatrix::Load(Json::parse(R"({"Debris": ["Default", "Ground"]})"), "bench");
    for (int i = 0; i < TILES; ++i) {
      Entity* tile = engine.CreateEntity("Tile");
      tile->SetLayer(ground);
      tile->SetPosition(Vec2(-96.0f + TILE_WIDTH * static_cast<float>(i), -50.0f));
      tile->AddComponent<BoxCollider>()->SetSize({TILE_WIDTH, 10.0f});
      tiles.push_back(tile);
    }
    for (int i = 0; i < 320; ++i) {
      Entity* e = engine.CreateEntity(i < 20 ? "Body" : "Debris");
      e->SetPosition(Vec2(-90.0f + static_cast<float>(i % 40) * 4.5f, -30.0f + static_cast<float>(i / 40) * 5.0f));
      auto* rb = e->AddComponent<Rigidbody>();
      if (i < 20) {
        e->AddComponent<BoxCollider>()->SetSize({8.0f, 12.0f});
      } else {
        e->SetLayer(debris);
        rb->SetFreezeRotation(true);
        e->AddComponent<BoxCollider>()->SetSize({1.6f, 1.6f});
      }
    }
  }

  /// The ground scrolls left by moving its tiles' transforms, wrapping around like recycled tiles.
  void MoveTiles() {
    for (Entity* t : tiles) {
      Vec3 p = t->Position();
      p.x -= 100.0f * STEP;
      if (p.x < -105.0f) p.x += TILE_WIDTH * TILES;
      t->SetPosition(p);
    }
  }
};

void BM_PhysicsStepOfABusyRun(benchmark::State& state) {
  RunWorld run;
  for (int i = 0; i < 200; ++i) {  // warm up: everything has landed, buffers have grown
    run.MoveTiles();
    run.world.StepPhysics(STEP);
  }
  const long before = bench::Allocations();
  long steps = 0;
  for (auto _ : state) {
    run.MoveTiles();
    run.world.StepPhysics(STEP);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps);
  state.counters["bodies"] = run.world.BodyCount();
  state.counters["contacts"] = run.world.Box2D().GetContactCount();
  int awake = 0;
  for (b2Body* b = run.world.Box2D().GetBodyList(); b; b = b->GetNext())
    awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
  state.counters["awake"] = awake;
}
BENCHMARK(BM_PhysicsStepOfABusyRun)->Unit(benchmark::kMicrosecond);

/// The queries the game makes, each into a fixed buffer: 0 the hero's ground probe, 1 a final-hit circle
/// over the busiest spot (all layers), 2 the same circle for debris only, 3 a spawner's downward box
/// cast, 4 a collider's own shape cast down, 5 the trap ray.
void BM_Query(benchmark::State& state) {
  RunWorld run;
  for (int i = 0; i < 200; ++i) {
    run.MoveTiles();
    run.world.StepPhysics(STEP);
  }
  Entity* caster = run.engine.CreateEntity("Caster");
  caster->SetPosition(Vec2(40.0f, 30.0f));
  auto* casterShape = caster->AddComponent<CircleCollider>();
  casterShape->SetRadius(5.0f);
  const LayerMask groundMask = LayerMask::Of(run.ground);
  std::array<Collider*, 10> overlaps{};
  std::array<RaycastHit, 4> hits{};
  const long before = bench::Allocations();
  long rounds = 0;
  int found = 0;
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    switch (kind) {
      case 0:
        found += run.world.OverlapCircle({-60.0f, -45.0f}, 2.0f, groundMask, overlaps);
        break;
      case 1:
        found += run.world.OverlapCircle({-40.0f, -40.0f}, 20.0f, LayerMask::All(), overlaps);
        break;
      case 2:
        found += run.world.OverlapCircle({-40.0f, -40.0f}, 20.0f, LayerMask::Of(run.debris), overlaps);
        break;
      case 3:
        found += run.world.BoxCast({40.0f, 30.0f}, {10.0f, 10.0f}, 0.0f, {0.0f, -1.0f}, Collider::UNLIMITED, groundMask,
                                   hits);
        break;
      case 4:
        found += casterShape->Cast({0.0f, -1.0f}, hits);
        break;
      default:
        found += run.world.Raycast({40.0f, 30.0f}, {0.0f, -1.0f}, Collider::UNLIMITED, groundMask, hits);
    }
    ++rounds;
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocs/query"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(rounds);
  state.counters["found/query"] = static_cast<double>(found) / static_cast<double>(rounds);
}
BENCHMARK(BM_Query)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStepOfTheSameLoad(benchmark::State& state) {
  // The floor: the same bodies in metres, tiles moved by SetTransform, nothing of the engine around it.
  b2World world(b2Vec2(0.0f, -30.0f));
  std::vector<b2Body*> tiles;
  for (int i = 0; i < TILES; ++i) {
    b2BodyDef def;
    def.position.Set((-96.0f + TILE_WIDTH * static_cast<float>(i)) * 0.1f, -5.0f);
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(0.9f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    tiles.push_back(b);
  }
  for (int i = 0; i < 320; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set((-90.0f + static_cast<float>(i % 40) * 4.5f) * 0.1f,
                     (-30.0f + static_cast<float>(i / 40) * 5.0f) * 0.1f);
    def.fixedRotation = i >= 20;
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(i < 20 ? 0.4f : 0.08f, i < 20 ? 0.6f : 0.08f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = i < 20 ? 1.0f / (0.8f * 1.2f) : 1.0f / (0.16f * 0.16f);  // 1 kg each, as the engine's bodies
    fd.friction = 0.4f;
    if (i >= 20) {  // debris meets the ground and the bodies but not itself, as in the run
      fd.filter.categoryBits = 0x2;
      fd.filter.maskBits = 0x1;
    }
    b->CreateFixture(&fd);
  }
  auto move = [&] {
    for (b2Body* t : tiles) {
      b2Vec2 p = t->GetPosition();
      p.x -= 10.0f * STEP;
      if (p.x < -10.5f) p.x += TILE_WIDTH * TILES * 0.1f;
      t->SetTransform(p, 0.0f);
      for (b2ContactEdge* ce = t->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }
  };
  for (int i = 0; i < 200; ++i) {
    move();
    world.Step(STEP, 8, 3);
  }
  for (auto _ : state) {
    move();
    world.Step(STEP, 8, 3);
  }
  state.counters["contacts"] = world.GetContactCount();
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
  state.counters["awake"] = awake;
}
BENCHMARK(BM_BareBox2DStepOfTheSameLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grondel

BENCHMARK_MAIN();
