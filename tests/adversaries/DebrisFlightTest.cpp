// The physical life of a piece: its push, its flight, its landing, its slide with the world and its way
// back to the pool through the cleaner.

#include <cmath>

#include "adversaries/DebrisFixture.h"

namespace grondel::testing {
namespace {

using DebrisFlight = DebrisWorldTest;

TEST_F(DebrisFlight, DestructionForceTable) {
  Destructor d;
  d.angleVariation = 0.0f;
  struct Case {
    const char* what;
    Vec2 offset;        // piece position minus initiator position
    Vec2 direction;     // expected direction of the push
    float strength;     // expected strength before the random factor in [0.5, 1.2]
  } cases[] = {
      {"right and above", {3, 4}, {0.6f, 0.8f}, 35.0f},
      {"neither right nor above: pushed as if 20 to the right", {0.5f, -3}, {1, 0}, 20.0f},
      {"below and left: the same", {-6, -6}, {1, 0}, 20.0f},
      {"just above, a little left", {-5, 1}, {-5.0f / std::sqrt(26.0f), 1.0f / std::sqrt(26.0f)}, 40.0f - std::sqrt(26.0f)},
      {"at the force distance: no push", {0, 40}, {0, 1}, 0.0f},
      {"beyond it", {30, 30}, {1, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    const Vec3 f = d.CalcDestructionForce({10, 5}, Vec2(10, 5) + c.offset, 2.0f);
    EXPECT_EQ(f.z, 0.0f);
    const float m = std::sqrt(f.x * f.x + f.y * f.y);
    EXPECT_GE(m, c.strength * 2.0f * 0.5f - 1e-3f) << c.what;
    EXPECT_LE(m, c.strength * 2.0f * 1.2f + 1e-3f) << c.what;
    if (c.strength > 0.0f) {
      EXPECT_NEAR(f.x / m, c.direction.x, 1e-4f) << c.what;
      EXPECT_NEAR(f.y / m, c.direction.y, 1e-4f) << c.what;
    }
  }

  // With the default variation the push turns by at most 10 degrees.
  Destructor turned;
  for (int i = 0; i < 50; ++i) {
    const Vec3 f = turned.CalcDestructionForce({0, 0}, {10, 0}, 1.0f);
    EXPECT_LE(std::fabs(std::atan2(f.y, f.x)) * math::RAD2DEG, 10.0f + 1e-3f);
  }
}

TEST_F(DebrisFlight, APieceFliesLandsLeavesTheSimulationAndSlidesWithTheWorld) {
  Ground(0, 0, 400);
  WorldSpeed::Set(50.0f);
  DebrisController* debris = Launch({0, 30}, {8, 8}, {2000, 0});
  auto* rb = debris->GetComponent<Rigidbody>();
  Step();
  EXPECT_GT(rb->Velocity().x, 0.0f) << "the push acts in the first step after activation";
  EXPECT_GT(rb->Position().x, 0.0f);

  int steps = 0;
  while (!debris->IsMovingWithGround() && steps < 200) {
    Step();
    ++steps;
  }
  ASSERT_TRUE(debris->IsMovingWithGround()) << "landed on the ground";
  EXPECT_FALSE(rb->IsSimulated());
  EXPECT_FALSE(debris->GetComponent<BoxCollider>()->IsInWorld());
  // The collider covers the picture, so the piece lies on the ground, not half a piece above it.
  EXPECT_NEAR(debris->GetEntity().Position().y, 0.0f, 0.3f);

  const float landedX = debris->GetEntity().Position().x;
  Step(10);
  EXPECT_NEAR(debris->GetEntity().Position().x, landedX - 50.0f * 0.2f, 1e-3f) << "moved by its transform";
  EXPECT_NEAR(debris->GetEntity().Position().y, 0.0f, 0.3f);
}

TEST_F(DebrisFlight, StaticDebrisAndUnpushedDebrisStayPut) {
  Ground(0, 0, 400);
  WorldSpeed::Set(50.0f);
  DebrisController* still = Launch({20, 20}, {8, 8}, {0, 0}, true);
  DebrisController* dropped = Launch({-20, 20}, {8, 8}, {0, 0});
  Step(60);
  ASSERT_TRUE(still->IsMovingWithGround());
  ASSERT_TRUE(dropped->IsMovingWithGround());
  EXPECT_NEAR(still->GetEntity().Position().x, 20.0f, 1e-3f) << "a static piece stays where it lands";
  const float x = dropped->GetEntity().Position().x;
  Step(5);
  EXPECT_NEAR(dropped->GetEntity().Position().x, x - 5.0f, 1e-3f) << "a dropped piece fell straight and slides";
  EXPECT_NEAR(still->GetEntity().Position().x, 20.0f, 1e-3f);
}

TEST_F(DebrisFlight, DebrisCollidesWithTheGroundOnly) {
  Ground(0, 0, 400);
  // A solid box on the default layer (an obstacle, the hero) in the piece's fall: it falls through.
  Entity* crate = engine.CreateEntity("Crate");
  crate->SetPosition(Vec2(0, 15));
  crate->AddComponent<BoxCollider>()->size = {30, 10};
  DebrisController* debris = Launch({0, 40}, {8, 8}, {0, 0});
  Step(80);
  ASSERT_TRUE(debris->IsMovingWithGround());
  EXPECT_NEAR(debris->GetEntity().Position().y, 0.0f, 0.3f) << "passed through the crate onto the ground";
}

TEST_F(DebrisFlight, APieceFlyingOutOfTheCleanerGoesBackToThePoolAtOnce) {
  Cleaner* cleaner = MakeCleaner({0, 0}, {200, 120});
  EXPECT_NEAR(cleaner->LeftBoundary(), -100.0f, 1e-4f);
  const int pooled = Destructor::PooledCount();
  DebrisController* debris = Launch({0, 50}, {8, 8}, {0, 20000});  // straight up, out of the top
  EXPECT_EQ(Destructor::PooledCount(), pooled - 1);
  int steps = 0;
  while (debris->GetEntity().IsActiveSelf() && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_FALSE(debris->GetEntity().IsActiveSelf()) << "recycled as it left";
  EXPECT_GT(debris->GetEntity().Position().y, 55.0f);
  EXPECT_EQ(Destructor::PooledCount(), pooled);
  EXPECT_TRUE(debris->IsPooled());
}

TEST_F(DebrisFlight, ALandedPieceIsRecycledOnlyWhenWhollyPastTheCleanersLeftEdge) {
  Ground(0, 0, 400);
  MakeCleaner({0, 0}, {200, 120});  // left edge at x = -100
  WorldSpeed::Set(10.0f);
  DebrisController* debris = Launch({-80, 10}, {8, 8}, {0, 0});
  EXPECT_EQ(debris->CleanerLeftBoundary(), DebrisController::DEFAULT_LEFT_BOUNDARY);
  Step(40);
  ASSERT_TRUE(debris->IsMovingWithGround());
  // Leaving the simulation inside the volume was reported to the cleaner as an exit: the piece learnt the
  // edge less its own width (its collider spans x .. x + 8), and stayed.
  EXPECT_NEAR(debris->CleanerLeftBoundary(), -108.0f, 1e-3f);
  EXPECT_TRUE(debris->GetEntity().IsActiveSelf());

  // Slide until its right edge is about to pass the edge: still there; a little further: gone.
  float x = debris->GetEntity().Position().x;
  while (x - 10.0f * Time::FIXED_DELTA_TIME >= -108.0f) {
    Step();
    ASSERT_TRUE(debris->GetEntity().IsActiveSelf()) << "at x = " << x;
    x = debris->GetEntity().Position().x;
  }
  EXPECT_GT(x + 8.0f, -100.0f) << "its right edge was still inside";
  Step();
  EXPECT_FALSE(debris->GetEntity().IsActiveSelf());
  EXPECT_TRUE(debris->IsPooled());

  // The boundary survives the pool: the piece reused keeps it.
  DebrisController* again = Launch({0, 10}, {8, 8}, {0, 0});
  EXPECT_EQ(again, debris);
  EXPECT_NEAR(again->CleanerLeftBoundary(), -108.0f, 1e-3f);
  EXPECT_FALSE(again->IsMovingWithGround());
  EXPECT_TRUE(again->GetComponent<Rigidbody>()->IsSimulated());
}

TEST_F(DebrisFlight, AReusedPieceStartsAtRest) {
  Ground(0, 0, 400);
  DebrisController* debris = Launch({0, 60}, {8, 8}, {5000, 0});
  Step(3);
  ASSERT_GT(std::fabs(debris->GetComponent<Rigidbody>()->Velocity().x), 10.0f);
  Destructor::ReturnDebrisToPool(debris->GetEntity());
  DebrisController* again = Launch({0, 60}, {8, 8}, {0, 0});
  ASSERT_EQ(again, debris);
  Step();
  EXPECT_NEAR(again->GetComponent<Rigidbody>()->Velocity().x, 0.0f, 1e-3f);
  EXPECT_NEAR(again->GetEntity().Position().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace grondel::testing
