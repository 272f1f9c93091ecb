// SitObjectOnTheGround and the trap check, over colliders built in code.

#include "world/SpawnFixture.h"

namespace grondel::testing {
namespace {

using T = TileType;

class SitTest : public SpawnTest {
 public:
  /// The hero's kind of object: a solid circle of radius 5 whose centre is 5 above the entity (its feet).
  Entity* CircleObject(Vec2 at) {
    Entity* e = engine.CreateEntity("Hero");
    e->SetPosition(at);
    auto* c = e->AddComponent<CircleCollider>();
    c->radius = 5.0f;
    c->offset = {0.0f, 5.0f};
    c->ApplyChanges();
    return e;
  }
  /// An obstacle's kind: a 12 x 12 box centred on the entity.
  Entity* BoxObject(Vec2 at) {
    Entity* e = engine.CreateEntity("Crate");
    e->SetPosition(at);
    auto* b = e->AddComponent<BoxCollider>();
    b->size = {12.0f, 12.0f};
    b->ApplyChanges();
    e->AddComponent<Rigidbody>()->gravityScale = 0.0f;
    return e;
  }
};

TEST_F(SitTest, CircleAndBoxObjectsSitOnFlatGroundAStepAndATileEdge) {
  // x 0..36 at height 0; a step up to 10 on x 36..54; then a pit (nothing) from x 54 on, and a lone tile
  // at height 0 on x 90..108.
  Tile(9, T::Ground);
  Tile(27, T::Ground);
  Tile(45, T::Ground, 10.0f);
  Tile(99, T::Ground);
  struct Case {
    const char* what;
    bool circle;
    Vec2 start;
    Vec2 expected;
  } cases[] = {
      {"circle over flat ground: feet 0.1 above it", true, {10, 40}, {10, 0.1f}},
      {"circle over the step", true, {45, 40}, {45, 10.1f}},
      {"circle half over the step's edge rests on the higher tile", true, {36, 40}, {36, 10.1f}},
      {"box over flat ground: its centre 6.1 above it, no offset taken off", false, {10, 40}, {10, 6.1f}},
      {"box over the step", false, {46, 40}, {46, 16.1f}},
      {"box over the lone tile's edge, half over the pit", false, {108, 40}, {108, 6.1f}},
  };
  for (const Case& c : cases) {
    Entity* e = c.circle ? CircleObject(c.start) : BoxObject(c.start);
    spawner->SitObjectOnTheGround(*e);
    EXPECT_NEAR(e->Position().x, c.expected.x, 0.02f) << c.what;
    EXPECT_NEAR(e->Position().y, c.expected.y, 0.03f) << c.what;
    engine.Destroy(e);
    Frames(1);
  }
}

TEST_F(SitTest, OnlySolidGroundTilesCountAndWithNothingBelowNothingMoves) {
  Tile(0, T::Ground);
  // A trigger on the ground layer above the tile (a pit's detector, say) and a solid box on the default
  // layer (another obstacle) in the way: neither is sat upon.
  Entity* sensor = engine.CreateEntity("Sensor");
  sensor->SetLayer(Layers::IndexOf("Ground"));
  sensor->SetPosition(Vec2(0, 20));
  auto* trigger = sensor->AddComponent<BoxCollider>();
  trigger->size = {40, 4};
  trigger->isTrigger = true;
  Entity* other = engine.CreateEntity("Other crate");
  other->SetTag("Obstacle");
  other->SetPosition(Vec2(0, 12));
  other->AddComponent<BoxCollider>()->size = {20, 4};
  Frames(1);

  Entity* hero = CircleObject({0, 40});
  spawner->SitObjectOnTheGround(*hero);
  EXPECT_NEAR(hero->Position().y, 0.1f, 0.03f) << "the circle's cast sees the ground layers only";
  Entity* crate = BoxObject({0, 40});
  spawner->SitObjectOnTheGround(*crate);
  EXPECT_NEAR(crate->Position().y, 6.1f, 0.03f) << "the box's own cast skips what is not a ground tile";

  Entity* lost = BoxObject({300, 40});
  spawner->SitObjectOnTheGround(*lost);
  EXPECT_EQ(lost->Position().XY(), Vec2(300, 40)) << "nothing below: not moved";
  Entity* bare = engine.CreateEntity("Bare");
  bare->SetPosition(Vec3(0, 40, 2));
  spawner->SitObjectOnTheGround(*bare);
  EXPECT_EQ(bare->Position(), Vec3(0, 40, 2)) << "no collider: not moved";
}

TEST_F(SitTest, TheTrapCheckLooksForAPitTileStraightDown) {
  Tile(0, T::Ground);
  Tile(18, T::TrapStart);
  Tile(36, T::Trap);
  EXPECT_FALSE(spawner->CheckForTrap({0, 60}));
  EXPECT_FALSE(spawner->CheckForTrap({18, 60})) << "a pit's edge is ground to stand on";
  EXPECT_TRUE(spawner->CheckForTrap({36, 60}));
  EXPECT_FALSE(spawner->CheckForTrap({200, 60}));
}

}  // namespace
}  // namespace grondel::testing
