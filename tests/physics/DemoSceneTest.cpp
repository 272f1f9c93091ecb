/*
 * Plays the demo scene frame by frame in a full engine, as a check that scene loading, scrolling
 * tiles, falling bodies and trigger counting work together. Frames have a fixed length, so the
 * frame count decides how many drops have happened when the counters are read.
 */
#include <gtest/gtest.h>

#include "demo/AnimationDemo.h"
#include "demo/PhysicsDemoComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

TEST(PhysicsDemoScene, BodiesLandOnTheScrollingTilesAndTheGateCountsThemInAndOut) {
  Layers::SetNames({"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
  MakeAnimationDemoSprites();  // the demo's looks
  Engine engine;
  engine.Scenes().LoadNow("PhysicsDemo");
  Entity* crate = engine.Find("Crate");
  Entity* tile = engine.Find("Ground/Tile 11");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(tile, nullptr);
  const float tileX = tile->Position().x;
  for (int i = 0; i < 110; ++i) engine.Frame(1.0f / 60);  // under the crate's 2 s drop interval

  EXPECT_LT(tile->Position().x, tileX - 40.0f) << "the row scrolls";
  auto* dropper = crate->GetComponent<DemoDropper>();
  EXPECT_EQ(dropper->Landings(), 1);
  // The tiles' top is at -44 and the crate's centre rests 5 above it, at -39.
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->Position().y, -44.0f + 5.0f, 0.3f) << "it rests on the tiles";
  EXPECT_NEAR(crate->Position().x, 0.0f, 0.01f) << "the tiles slide under it without dragging it";
  auto* gate = engine.Find("Gate")->GetComponent<DemoTriggerCounter>();
  EXPECT_EQ(gate->Enters(), 1);
  EXPECT_EQ(gate->Exits(), 1);

  // Now 210 frames, or 3.5 s, have passed: beyond the drop at 2 s but short of another at 4 s, so
  // each count rises by exactly one.
  for (int i = 0; i < 100; ++i) engine.Frame(1.0f / 60);  // dropped again through the gate
  EXPECT_EQ(gate->Enters(), 2);
  EXPECT_EQ(gate->Exits(), 2);
  EXPECT_EQ(dropper->Landings(), 2);
  EXPECT_NEAR(engine.Find("Debris")->Position().y, -44.0f + 1.0f, 0.3f) << "debris meets the ground";
}

}  // namespace
}  // namespace grondel::testing
