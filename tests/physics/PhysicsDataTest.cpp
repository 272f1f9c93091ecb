/*
 * Checks that JSON files in a temporary data root become physics components and world settings,
 * and that a bad value is refused with a JSON pointer to the culprit. Each test writes its files
 * first, then loads a scene or the settings through an Engine and reads the results back. Layer
 * names and the collision matrix are static and outlive the engine, so the settings test puts them
 * back at its end.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/data/DataError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

TEST(PhysicsData, ScenesDeclareBodiesAndCollidersByTheirFields) {
  TempDataRoot data;
  data.Write("scenes/Bodies.json", R"({"entities": [
    {"name": "Lift", "components": [
      {"Rigidbody": {"bodyType": "Kinematic", "mass": 3, "gravityScale": 0, "freezeRotation": true,
                     "simulated": false, "interpolate": true}},
      {"BoxCollider": {"size": [4, 2], "offset": [0, 1], "isTrigger": true, "friction": 0.1, "bounciness": 0.5}}],
     "children": [{"name": "Roof", "position": [0, 3],
                   "components": [{"PolygonCollider": {"points": [[-2, 0], [2, 0], [0, 1]]}}]}]}]})");
  Engine engine;
  engine.Scenes().LoadNow("Bodies");
  Entity* lift = engine.Find("Lift");
  ASSERT_NE(lift, nullptr);
  const auto* rb = lift->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->GetBodyType(), Rigidbody::BodyType::Kinematic);
  EXPECT_EQ(rb->mass, 3.0f);
  EXPECT_FALSE(rb->IsSimulated());
  EXPECT_TRUE(rb->interpolate);
  const auto* box = lift->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size, Vec2(4, 2));
  EXPECT_TRUE(box->IsTrigger());
  // The 4 x 2 box is centred on its offset (0, 1), so it spans x -2 to 2 and y 0 to 2.
  EXPECT_EQ(box->GetBounds().min, Vec2(-2, 0));
  EXPECT_FALSE(box->IsInWorld()) << "its body is not simulated";
  const auto* roof = engine.Find("Lift/Roof")->GetComponent<PolygonCollider>();
  // Roof has no body of its own, so its collider belongs to the one on its parent.
  EXPECT_EQ(roof->AttachedRigidbody(), rb);
  // Bounds are in world space: the largest local x and y, 2 and 1, are raised by Roof's position
  // (0, 3).
  EXPECT_EQ(roof->GetBounds().max, Vec2(2, 4));
}

TEST(PhysicsData, ABadBodyTypeNamesTheFieldAndLoadsNothing) {
  TempDataRoot data;
  data.Write("scenes/Bad.json",
             R"({"entities": [{"name": "Rock", "components": [{"Rigidbody": {"bodyType": "Floating"}}]}]})");
  Engine engine;
  try {
    engine.Scenes().LoadNow("Bad");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(e.Pointer(), "/entities/0/components/0/Rigidbody/bodyType");
  }
  // The load is all or nothing: the entity that held the bad component must not stay behind.
  EXPECT_EQ(engine.EntityCount(), 0u);
}

TEST(PhysicsData, SettingsComeFromTheLayerAndPhysicsFiles) {
  Layers::SetNames({"Default", "Player", "Ground", "Debris"});
  TempDataRoot data;
  data.Write("layers.json", R"({"layers": ["Default", "Player", "Ground", "Debris"],
                               "collisions": {"Debris": ["Ground"]}})");
  data.Write("physics.json", R"({"gravity": [0, -200], "velocityIterations": 6, "queriesHitTriggers": false})");
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  world.LoadSettings();
  EXPECT_NEAR(world.Gravity().y, -200.0f, 1e-3f);
  EXPECT_EQ(world.velocityIterations, 6);
  EXPECT_FALSE(world.queriesHitTriggers);
  // Debris (3) lists only Ground (2), so its pair with Player (1) is off.
  EXPECT_FALSE(CollisionMatrix::Collides(3, 1));
  EXPECT_TRUE(CollisionMatrix::Collides(3, 2));

  struct Case {
    const char* text;
    const char* pointer;
  };
  // The first case puts a valid velocityIterations of 9 before the bad gravity. A loader that
  // applied fields as it read them would leave 9 behind and fail the check for 6 below.
  for (const Case c :
       {Case{R"({"velocityIterations": 9, "gravity": [0]})", "/gravity"}, Case{R"({"gravity": "down"})", "/gravity"},
        Case{R"({"positionIterations": 0})", "/positionIterations"},
        Case{R"({"queriesHitTriggers": 1})", "/queriesHitTriggers"}, Case{R"({"gravty": [0, -1]})", "/gravty"}}) {
    SCOPED_TRACE(c.text);
    data.Write("physics.json", c.text);
    try {
      world.LoadSettings();
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer);
      EXPECT_NE(e.File().find("physics.json"), std::string::npos);
    }
    EXPECT_EQ(world.velocityIterations, 6) << "nothing of a broken file is applied";
  }
  // The text breaks off inside the array, so parsing fails before there is a field to point at.
  data.Write("physics.json", "{\"gravity\": [0, ");
  EXPECT_THROW(world.LoadSettings(), DataError) << "not JSON at all";
  EXPECT_NEAR(world.Gravity().y, -200.0f, 1e-3f) << "a broken file changes nothing";
  // Without this, later tests in the same process would inherit the Debris rule and the four-name
  // layer list.
  CollisionMatrix::Reset();
  Layers::SetNames({"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Player", "Enemy", "Ground", "Debris"});
}

}  // namespace
}  // namespace grondel::testing
