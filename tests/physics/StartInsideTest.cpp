// Casts that start inside, or touching, a collider: the ground tiles are moved by their transforms on
// kinematic bodies, the rocks are body-less static boxes, and every kind of cast must treat them alike.

#include <array>
#include <functional>

#include "physics/PhysicsFixture.h"

namespace grondel::testing {
namespace {

using BodyType = Rigidbody::BodyType;

// A tile 18 wide and 10 high with its top at y = 0 (x from -9 to 9), and a second one below it whose top
// is at y = -20: a downward cast from inside the first meets it second.
class StartInsideTest : public PhysicsTest {
 public:
  void Lay(bool kinematic) {
    upper = Make("Upper", {0, -5});
    lower = Make("Lower", {0, -25});
    for (Entity* tile : {upper, lower}) {
      if (kinematic) AddBody(tile, BodyType::Kinematic);
      AddBox(tile, {18, 10});
    }
    Step();
    // Ground tiles are moved by their transforms: the cast must see them where they are now.
    upper->SetPosition(Vec2(0, -5));
    lower->SetPosition(Vec2(0, -25));
  }
  void Clear() {
    engine.DestroySceneEntities();
    Step();
  }
  std::string NameOf(const RaycastHit& h) const { return h.collider->GetEntity().Name(); }

  Entity* upper = nullptr;
  Entity* lower = nullptr;
  std::array<RaycastHit, 8> hits{};
};

struct StartCase {
  const char* name;
  std::function<int(StartInsideTest&)> cast;  // casts downward unless told otherwise
  Vec2 startCentroid;                         // where the cast shape's centre starts
  int expectedHits;                           // Upper at 0 first (when it is hit at all), then Lower
  bool upperAtStart;
};

TEST_F(StartInsideTest, EveryCastReportsWhatItStartsInAtDistanceZeroThenTheRestInOrder) {
  const std::vector<StartCase> cases = {
      {"box inside a tile",
       [](StartInsideTest& t) { return t.world.BoxCast({0, -3}, {4, 4}, 0, {0, -1}, 100, LayerMask::All(), t.hits); },
       {0, -3}, 2, true},
      {"box sunk a little into its top",
       [](StartInsideTest& t) { return t.world.BoxCast({0, 1.9f}, {4, 4}, 0, {0, -1}, 100, LayerMask::All(), t.hits); },
       {0, 1.9f}, 2, true},
      {"box touching its top",
       [](StartInsideTest& t) { return t.world.BoxCast({0, 2}, {4, 4}, 0, {0, -1}, 100, LayerMask::All(), t.hits); },
       {0, 2}, 2, true},
      {"box a hair above its top",
       [](StartInsideTest& t) { return t.world.BoxCast({0, 2.004f}, {4, 4}, 0, {0, -1}, 100, LayerMask::All(), t.hits); },
       {0, 2.004f}, 2, true},
      {"box touching its top, cast upwards",
       [](StartInsideTest& t) { return t.world.BoxCast({0, 2}, {4, 4}, 0, {0, 1}, 100, LayerMask::All(), t.hits); },
       {0, 2}, 0, false},
      {"box resting on its top, cast sideways",
       [](StartInsideTest& t) { return t.world.BoxCast({0, 2}, {4, 4}, 0, {1, 0}, 5, LayerMask::All(), t.hits); },
       {0, 2}, 0, false},
      {"box inside a tile, cast upwards out of it",
       [](StartInsideTest& t) { return t.world.BoxCast({0, -5}, {4, 4}, 0, {0, 1}, 100, LayerMask::All(), t.hits); },
       {0, -5}, 1, true},
      {"circle inside",
       [](StartInsideTest& t) {
         Collider::Shape circle;
         circle.circle = true;
         circle.center = {3, -4};
         circle.radius = 1.5f;
         return t.world.ShapeCast(circle, {0, -1}, 100, LayerMask::All(), t.hits);
       },
       {3, -4}, 2, true},
      {"ray inside",
       [](StartInsideTest& t) { return t.world.Raycast({0, -3}, {0, -1}, 100, LayerMask::All(), t.hits); },
       {0, -3}, 2, true},
      {"own-shape cast inside",
       [](StartInsideTest& t) {
         Entity* rock = t.Make("Rock", {2, -1});
         t.AddBody(rock, BodyType::Dynamic);
         auto* own = t.AddBox(rock, {3, 3});
         return own->Cast({0, -1}, LayerMask::All(), t.hits, 100);
       },
       {2, -1}, 2, true},
  };
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "tiles on kinematic bodies" : "body-less static tiles");
    for (const StartCase& c : cases) {
      SCOPED_TRACE(c.name);
      Lay(kinematic);
      const int n = c.cast(*this);
      ASSERT_EQ(n, c.expectedHits);
      if (c.upperAtStart) {
        EXPECT_EQ(NameOf(hits[0]), "Upper");
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_EQ(hits[0].fraction, 0.0f);
        EXPECT_NEAR(hits[0].centroid.x, c.startCentroid.x, 1e-4f);
        EXPECT_NEAR(hits[0].centroid.y, c.startCentroid.y, 1e-4f);
      }
      if (n == 2) {
        EXPECT_EQ(NameOf(hits[1]), "Lower");
        EXPECT_GT(hits[1].distance, 0.0f);
        EXPECT_NEAR(hits[1].normal.y, 1.0f, 1e-3f);
      }
      for (int i = 0; i < n; ++i) {
        if (hits[i].distance == 0.0f) {
          const Vec2 against = hits[i].normal;
          EXPECT_TRUE(against.y > 0.99f || against.y < -0.99f) << "the normal is against the direction";
        }
        if (i > 0) {
          EXPECT_LE(hits[i - 1].distance, hits[i].distance);
        }
      }
      Clear();
    }
  }
}

TEST_F(StartInsideTest, ASunkObjectAndATouchingOneLandOnTheSameTop) {
  // What sitting an object on the ground does: cast down from above the object's place, put it where the
  // cast's centroid stopped, whether the object started in the air, touching, or sunk into the ground.
  Lay(true);
  for (float startY : {8.0f, 2.0f, 1.0f, -1.5f}) {
    SCOPED_TRACE(startY);
    const int n = world.BoxCast({0, startY}, {4, 4}, 0, {0, -1}, 100, LayerMask::All(), hits);
    ASSERT_GE(n, 1);
    EXPECT_EQ(NameOf(hits[0]), "Upper");
    const float restY = startY > 2.0f ? 2.0f : startY;  // already touching or inside: stays where it is
    EXPECT_NEAR(hits[0].centroid.y, restY, 0.02f);
  }
}

}  // namespace
}  // namespace grondel::testing
