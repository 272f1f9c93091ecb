// The catalogue's obstacles and bonus layouts, as every environment carries them.

#include <set>

#include "adversaries/BonusController.h"
#include "adversaries/DebrisFixture.h"
#include "adversaries/ObstacleController.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/ProgressFixture.h"

namespace grondel::testing {
namespace {

using ObstacleCatalogue = DebrisWorldTest;

TEST_F(ObstacleCatalogue, EveryEnvironmentHasTwoObstacleKindsAndTwoBonusLayoutsOfRealThings) {
  RegisterGameAssets();
  TempDir saves;
  // The path is set before GameData is cloned, so whatever the clone reads or writes under it
  // stays in this test's temporary folder.
  Files::SetPersistentDataPath(saves.Path());
  Entity* data = Clone(TemplateLibrary::Get("GameData"));
  ASSERT_NE(GameData::instance, nullptr);
  const auto& environments = GameData::instance->environments;
  ASSERT_FALSE(environments.empty());
  for (size_t i = 0; i < environments.size(); ++i) {
    const EnvironmentType& env = environments[i];
    // The set drops repeats, so an environment that lists the same template twice counts as one
    // kind and fails the check for two.
    std::set<const Template*> kinds(env.obstaclesPrefabs.begin(), env.obstaclesPrefabs.end());
    EXPECT_GE(kinds.size(), 2u) << "environment " << i;
    for (const Template* t : kinds) {
      Entity* e = Clone(*t, Vec3(0, 100, 0));
      const std::string what = "environment " + std::to_string(i) + ", " + t->Name();
      EXPECT_TRUE(e->CompareTag("Obstacle")) << what;
      const auto* obstacle = e->GetComponent<ObstacleController>();
      // A fatal assertion, unlike the expectations around it, because the next lines read through
      // this pointer.
      ASSERT_NE(obstacle, nullptr) << what;
      EXPECT_GT(obstacle->coins, 0) << what;
      EXPECT_FALSE(obstacle->destructor.sfxs.empty()) << what << ": breaks with a sound";
      ASSERT_NE(e->GetComponent<Rigidbody>(), nullptr) << what;
      const auto* box = e->GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr) << what;
      EXPECT_FALSE(box->IsTrigger()) << what;
      EXPECT_EQ(box->friction, 0.0f) << what << ": rides the tiles, which move by their transforms";
      EXPECT_EQ(box->offset, Vec2(0, 0)) << what << ": sat on the ground by its centre";
      engine.Destroy(e);
    }
    EXPECT_GE(env.bonusesGroups.size(), 2u) << "environment " << i;
    for (const SpawnGroup& g : env.bonusesGroups) {
      // The variation is taken off at its largest: a count of 3 with a variation of 2 can still
      // give 1 and passes, while 3 with 3 could give 0 and fails.
      EXPECT_GE(g.count - g.countVariation, 1) << "environment " << i << ": a layout never comes out empty";
      for (const Template* t : g.prefabs) {
        Entity* e = Clone(*t, Vec3(0, 100, 0));
        EXPECT_TRUE(e->CompareTag("Bonus")) << t->Name();
        EXPECT_NE(e->GetComponent<BonusController>(), nullptr) << t->Name();
        const auto* rb = e->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr) << t->Name();
        EXPECT_EQ(rb->bodyType, Rigidbody::BodyType::Kinematic) << t->Name();
        engine.Destroy(e);
      }
    }
  }
  // Destruction takes effect at the end of a frame, so one more step is needed for the clone to be
  // really gone before the test ends.
  engine.Destroy(data);
  Step();
  // The path is static state that outlives the test, so it must not go on naming this test's
  // folder.
  Files::SetPersistentDataPath("");
}

}  // namespace
}  // namespace grondel::testing
