#include <array>

#include "physics/PhysicsFixture.h"

namespace grondel::testing {
namespace {

// Five ground tiles 18 wide and 10 high laid edge to edge, their tops at y = 0: tile i spans
// x = 18 i - 9 .. 18 i + 9. Tile 3 is on the Default layer, the others on Ground.
class QueryTest : public PhysicsTest {
 public:
  QueryTest() {
    ground = LayerMask::Of(Layers::IndexOf("Ground"));
    for (int i = 0; i < 5; ++i) {
      Entity* tile = Make("Tile " + std::to_string(i), {18.0f * static_cast<float>(i), -5});
      tile->SetLayer(i == 3 ? 0 : Layers::IndexOf("Ground"));
      AddBox(tile, {18, 10});
      tiles.push_back(tile);
    }
  }
  std::string NameOf(const RaycastHit& h) const { return h.collider->GetEntity().Name(); }

  LayerMask ground;
  std::vector<Entity*> tiles;
  std::array<RaycastHit, 8> hits{};
};

TEST_F(QueryTest, RayCastsReportTilesNearestFirstUpToTheBufferSize) {
  // Along the row: one hit per tile crossed, at the near face of each.
  int n = world.Raycast({-20, -5}, {1, 0}, Collider::UNLIMITED, LayerMask::All(), hits);
  ASSERT_EQ(n, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(NameOf(hits[i]), "Tile " + std::to_string(i));
    EXPECT_NEAR(hits[i].distance, 11.0f + 18.0f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(hits[i].point.x, -9.0f + 18.0f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-4f);
  }
  EXPECT_NEAR(hits[1].fraction, 29.0f / PhysicsWorld::MAX_QUERY_DISTANCE, 1e-6f);

  // A smaller buffer keeps the nearest.
  n = world.Raycast({-20, -5}, {1, 0}, 1000, LayerMask::All(), std::span(hits).first(3));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(NameOf(hits[2]), "Tile 2");
  EXPECT_NEAR(hits[2].fraction, 47.0f / 1000.0f, 1e-5f);

  // The layer mask leaves tile 3 out; a distance that stops short leaves the far ones out.
  n = world.Raycast({-20, -5}, {1, 0}, Collider::UNLIMITED, ground, hits);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(NameOf(hits[3]), "Tile 4");
  EXPECT_EQ(world.Raycast({-20, -5}, {1, 0}, 28.9f, LayerMask::All(), hits), 1);

  // Straight down onto the seam of two tiles: both at once, the point on their tops.
  n = world.Raycast({9, 20}, {0, -3}, Collider::UNLIMITED, LayerMask::All(), hits);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(hits[0].distance, 20.0f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 20.0f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hits[0].centroid.y, 0.0f, 1e-3f);

  // A ray that starts inside a tile hits it at once, facing back along the ray.
  n = world.Raycast({0, -5}, {0, 1}, 100, LayerMask::All(), hits);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].normal, Vec2(0, -1));
}

TEST_F(QueryTest, BoxCastStopsOnTheFirstTileWithItsCentroidResting) {
  // A 4 x 4 box falling from y = 20 onto tile 2 rests with its centre 2 above the top.
  int n = world.BoxCast({36, 20}, {4, 4}, 0, {0, -1}, Collider::UNLIMITED, ground, hits);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(NameOf(hits[0]), "Tile 2");
  EXPECT_NEAR(hits[0].distance, 18.0f, 0.02f);
  EXPECT_NEAR(hits[0].centroid.x, 36.0f, 1e-3f);
  EXPECT_NEAR(hits[0].centroid.y, 2.0f, 0.02f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, 0.0f, 0.02f);

  // Across the seam of tiles 1 and 2 the box meets both; a one-entry buffer reports one of them.
  n = world.BoxCast({27, 20}, {4, 4}, 0, {0, -1}, Collider::UNLIMITED, ground, hits);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(world.BoxCast({27, 20}, {4, 4}, 0, {0, -1}, Collider::UNLIMITED, ground, std::span(hits).first(1)), 1);

  // Turned by 45 degrees, its lowest corner reaches the ground first.
  n = world.BoxCast({36, 20}, {4, 4}, 45, {0, -1}, Collider::UNLIMITED, ground, hits);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(hits[0].centroid.y, 2.0f * std::sqrt(2.0f), 0.03f);

  // Sideways along the row it meets every tile it overlaps at once (distance 0), then the others.
  n = world.BoxCast({-20, -5}, {2, 2}, 0, {1, 0}, 100, LayerMask::All(), hits);
  ASSERT_EQ(n, 5);
  EXPECT_NEAR(hits[0].distance, 10.0f, 0.02f);
  EXPECT_NEAR(hits[0].centroid.x, -10.0f, 0.02f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(world.BoxCast({20, 20}, {4, 4}, 0, {0, 1}, 100, ground, hits), 0) << "nothing above";
}

TEST_F(QueryTest, ColliderCastsItsOwnShapeAndSkipsItsOwnBody) {
  struct Case {
    const char* name;
    bool circle;
    Vec2 at;
    float centroidY;  // the centre of the shape when it rests on the tiles
    float offsetY;    // of the shape from its entity
  };
  for (const Case c :
       {Case{"circle with an offset", true, {45, 30}, 3.0f, -1.0f}, Case{"box", false, {54, 30}, 1.5f, 0.0f}}) {
    SCOPED_TRACE(c.name);
    Entity* e = Make("Caster", c.at);
    AddBody(e);
    Collider* own = nullptr;
    if (c.circle) {
      CircleCollider* circle = AddCircle(e, 3);
      circle->SetOffset({0, c.offsetY});
      own = circle;
    } else {
      own = AddBox(e, {6, 3});
    }
    Entity* part = Make("Part", c.at + Vec2(0, -10), e);  // another collider of the same body, in the way
    AddBox(part, {1, 1});
    const int n = own->Cast({0, -1}, hits);
    ASSERT_GE(n, 1);
    EXPECT_EQ(NameOf(hits[0]).rfind("Tile", 0), 0u) << NameOf(hits[0]);
    EXPECT_NEAR(hits[0].centroid.y, c.centroidY, 0.02f);
    EXPECT_NEAR(hits[0].centroid.x, c.at.x, 1e-3f);
    EXPECT_NEAR(hits[0].distance, c.at.y + c.offsetY - hits[0].centroid.y, 1e-3f);
    engine.Destroy(e);
    Step();
  }
}

TEST_F(QueryTest, CircleOverlapCountsAShapeAtExactlyTheTouchingDistance) {
  Entity* ball = Make("Ball", {100, 10});
  AddCircle(ball, 2);
  struct Case {
    const char* name;
    Vec2 center;
    float radius;
    int expected;
  };
  const std::vector<Case> cases = {
      {"touching a tile top", {36, 5}, 5, 1},
      {"just above it", {36, 5.01f}, 5, 0},
      {"sunk into it", {36, 4.9f}, 5, 1},
      {"touching the seam", {9, 1}, 1, 2},
      {"touching a circle", {100, 17}, 5, 1},
      {"just off the circle", {100, 17.01f}, 5, 0},
      {"inside the circle, small", {100, 10}, 0.1f, 1},
      {"touching the corner", {-9 - 3, 3}, 4.2426407f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collider* found[4];
    EXPECT_EQ(world.OverlapCircle(c.center, c.radius, LayerMask::All(), found), c.expected);
  }
  // The mask filters, and a full buffer keeps the nearest.
  Collider* found[2];
  EXPECT_EQ(world.OverlapCircle({54, 0}, 1, ground, found), 0) << "tile 3 is not on Ground";
  Collider* one[1];
  ASSERT_EQ(world.OverlapCircle({10, 1.5f}, 2, LayerMask::All(), one), 1);
  EXPECT_EQ(one[0]->GetEntity().Name(), "Tile 1");
}

TEST_F(QueryTest, QueriesSeeStaticCollidersWhereGameCodeHasJustMovedThem) {
  tiles[0]->SetPosition(Vec2(-100, -5));  // moved in a frame step, before any physics step
  std::array<RaycastHit, 4> found{};
  EXPECT_EQ(world.Raycast({0, 20}, {0, -1}, Collider::UNLIMITED, LayerMask::All(), found), 0);
  ASSERT_EQ(world.Raycast({-100, 20}, {0, -1}, Collider::UNLIMITED, LayerMask::All(), found), 1);
  EXPECT_EQ(found[0].collider->GetEntity().Name(), "Tile 0");

  // Out-of-world colliders and triggers, as the world is set.
  tiles[1]->SetActive(false);
  EXPECT_EQ(world.Raycast({18, 20}, {0, -1}, Collider::UNLIMITED, LayerMask::All(), found), 0);
  tiles[2]->GetComponent<BoxCollider>()->SetTrigger(true);
  EXPECT_EQ(world.Raycast({36, 20}, {0, -1}, Collider::UNLIMITED, LayerMask::All(), found), 1);
  world.queriesHitTriggers = false;
  EXPECT_EQ(world.Raycast({36, 20}, {0, -1}, Collider::UNLIMITED, LayerMask::All(), found), 0);
}

TEST_F(QueryTest, BadQueryArgumentsFindNothing) {
  Collider* found[2];
  EXPECT_EQ(world.OverlapCircle({0, 0}, -1, LayerMask::All(), found), 0);
  EXPECT_EQ(world.OverlapCircle({0, 0}, std::nanf(""), LayerMask::All(), found), 0);
  EXPECT_EQ(world.OverlapCircle({0, 0}, 1, LayerMask::All(), std::span<Collider*>()), 0);
  EXPECT_EQ(world.Raycast({0, 20}, {0, 0}, 10, LayerMask::All(), hits), 0);
  EXPECT_EQ(world.Raycast({0, 20}, {0, -1}, -1, LayerMask::All(), hits), 0);
  EXPECT_EQ(world.BoxCast({0, 20}, {0, 2}, 0, {0, -1}, 10, LayerMask::All(), hits), 0);
  EXPECT_EQ(world.Raycast({0, 20}, {0, -1}, 0, LayerMask::All(), hits), 0) << "zero length, not inside";
}

}  // namespace
}  // namespace grondel::testing
