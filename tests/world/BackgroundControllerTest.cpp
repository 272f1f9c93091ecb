#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/data/DataError.h"
#include "platform/scene/SceneLoader.h"
#include "world/BackgroundController.h"
#include "world/WorldFixture.h"

namespace grondel::testing {
namespace {

const Template& Landmark() {
  static const Template& t = TemplateLibrary::Add("WorldTest Landmark", Json{{"name", "Landmark"}}, "WorldTestLandmark.json");
  return t;
}
const Template& Cloud() {
  static const Template& t = TemplateLibrary::Add("WorldTest Cloud", Json{{"name", "Cloud"}}, "WorldTestCloud.json");
  return t;
}

class BackgroundTest : public WorldTest {
 protected:
  BackgroundTest() { Random::Seed(23); }

  /// A background for a world of 200 × 100 with its landmark entering at x = 120.
  BackgroundController* MakeBackground() {
    Entity* e = engine.CreateEntity("Background");
    BackgroundController* b = e->AddComponent<BackgroundController>();
    Entity* spawn = engine.CreateEntity("Landmark Spawn", e);
    spawn->SetPosition(Vec3(120.0f, 0.0f, 5.0f));
    b->backgroundObjectsSpawn = spawn;
    for (auto* layer : {&b->layer1BackgroundObjects, &b->layer2BackgroundObjects, &b->clouds}) {
      Entity* s = engine.CreateEntity("Spawn", e);
      s->SetPosition(Vec3(110.0f, 30.0f, 6.0f));
      layer->spawn = s;
    }
    return b;
  }

  /// Scrolls the ground and the background together by `distance` world units, in frames of 5 units.
  void Scroll(GroundController& ground, BackgroundController& background, float distance) {
    const float speed = 100.0f;
    while (distance > 0.0f) {
      const float d = std::min(distance, 5.0f);
      ground.MoveGround(d);
      ground.RegenerateGroundTiles();
      background.UpdateBackground(speed, d / speed);
      distance -= d;
    }
  }

  std::vector<const BackgroundController::BackgroundObject*> Landmarks(const BackgroundController& b) const {
    std::vector<const BackgroundController::BackgroundObject*> out;
    for (const auto& o : b.Objects()) {
      if (o.source == &Landmark()) out.push_back(&o);
    }
    return out;
  }
};

TEST_F(BackgroundTest, BackgroundController_DerivesTheWorldBoundsFromItsSize) {
  std::vector<EnvironmentType> catalogue{Environment(50)};
  GroundController* ground = MakeGround();
  ground->Init(catalogue);
  BackgroundController* b = MakeBackground();
  b->Init({200.0f, 100.0f}, *ground);
  EXPECT_EQ(b->LeftWorldBoundary(), -102.0f);
  EXPECT_EQ(b->BottomWorldBoundary(), -50.0f);
  EXPECT_EQ(b->WorldWidthForBackgroundObjects(), 220.0f);
}

TEST_F(BackgroundTest, BackgroundController_ALandmarkCrossesTheScreenOncePerEnvironmentLength) {
  // A head of 30 tiles continued by 20 more: one landmark for the 50, none from the continuation, then
  // the next head's.
  std::vector<EnvironmentType> catalogue{Environment(30), Environment(20), Environment(400)};
  catalogue[1].continuation = true;
  catalogue[0].cumulatedLength = 50;
  for (auto& e : catalogue) e.backgroundObjectPrefab = &Landmark();
  GroundController* ground = MakeGround();
  BackgroundController* b = MakeBackground();
  ground->OnNewEnvironment.Subscribe([&] { b->OnNewEnvironment(ground->GetEnvironment()); });
  ground->Init(catalogue);
  b->Init({200.0f, 100.0f}, *ground);

  // The layout has laid 16 tiles already: the landmark starts where it would be after 16 tiles.
  const float m = 220.0f / (18.0f * 50.0f);
  ASSERT_EQ(Landmarks(*b).size(), 1u);
  Entity* first = Landmarks(*b)[0]->instance.Get();
  EXPECT_NEAR(first->Position().x, 120.0f - 16 * 18.0f * m, 1e-3f);
  EXPECT_NEAR(Landmarks(*b)[0]->speedMultiplier, m, 1e-6f);

  // 34 more tiles are laid once the ground has scrolled just over 34 × 18 units: the 50th tile, the end
  // of the continuation, is laid in the last frame.
  Scroll(*ground, *b, 34.0f * 18.0f + 0.5f);
  ASSERT_EQ(Landmarks(*b).size(), 2u);
  EXPECT_NEAR(first->Position().x, -100.0f - 0.5f * m, 1e-2f);  // at the world's left edge
  // The next head's landmark entered at the spawn in the last frame, which then moved it by its 2.5 units.
  EXPECT_NEAR(Landmarks(*b)[1]->instance->Position().x, 120.0f - 2.5f * 220.0f / (18.0f * 400.0f), 1e-3f);
  EXPECT_NEAR(Landmarks(*b)[1]->speedMultiplier, 220.0f / (18.0f * 400.0f), 1e-6f);
}

TEST_F(BackgroundTest, BackgroundController_AnEnvironmentWithoutALandmarkAddsNone) {
  std::vector<EnvironmentType> catalogue{Environment(20), Environment(20), Environment(20)};
  catalogue[0].backgroundObjectPrefab = &Landmark();
  catalogue[2].backgroundObjectPrefab = &Landmark();
  catalogue[2].continuation = true;
  GroundController* ground = MakeGround();
  BackgroundController* b = MakeBackground();
  ground->OnNewEnvironment.Subscribe([&] { b->OnNewEnvironment(ground->GetEnvironment()); });
  ground->Init(catalogue);
  b->Init({200.0f, 100.0f}, *ground);
  ASSERT_EQ(Landmarks(*b).size(), 1u);
  // Into the third environment, a continuation, which adds none either; the first landmark went on
  // moving until it left.
  Scroll(*ground, *b, 30.0f * 18.0f);
  EXPECT_EQ(ground->GetEnvironmentIndex(), 2);
  EXPECT_TRUE(Landmarks(*b).empty());
  EXPECT_EQ(b->ClonedObjectsCount(), 1);
}

TEST_F(BackgroundTest, BackgroundController_TakesTheFirstEnvironmentEvenWhenTheGroundRaisedItBeforeInit) {
  // The layout runs past the first environment's end, so the new-environment event comes during the
  // ground's Init, before the background's: it is ignored, and Init reads the environment itself.
  std::vector<EnvironmentType> catalogue{Environment(4), Environment(60)};
  catalogue[1].backgroundObjectPrefab = &Landmark();
  catalogue[1].backgroundTopColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
  GroundController* ground = MakeGround();
  BackgroundController* b = MakeBackground();
  ground->OnNewEnvironment.Subscribe([&] { b->OnNewEnvironment(ground->GetEnvironment()); });
  ground->Init(catalogue);
  EXPECT_FALSE(b->IsInitialized());
  b->Init({200.0f, 100.0f}, *ground);
  ASSERT_EQ(Landmarks(*b).size(), 1u);
  const float x = Landmarks(*b)[0]->instance->Position().x;
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(x, 120.0f - 12 * 18.0f * 220.0f / (18.0f * 60.0f), 1e-3f);
  EXPECT_EQ(b->CurrentBackgroundTopColor(), Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(b->ColorsFollowUpProgress(), 1.0f);
}

TEST_F(BackgroundTest, BackgroundController_ColoursFollowOnFromWhereTheyStand) {
  std::vector<EnvironmentType> catalogue{Environment(100), Environment(100), Environment(100)};
  catalogue[0].layer2Color = Color(0.0f, 0.0f, 0.0f, 1.0f);
  catalogue[1].layer2Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  catalogue[2].layer2Color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  GroundController* ground = MakeGround();
  ground->Init(catalogue);
  BackgroundController* b = MakeBackground();
  b->colorsFollowUpSpeed = 0.5f;
  b->Init({200.0f, 100.0f}, *ground);
  b->OnNewEnvironment(catalogue[1]);
  b->UpdateBackground(0.0f, 0.4f);  // progress 0.2: a fifth of the way
  EXPECT_NEAR(b->CurrentLayer2Color().r, 0.2f, 1e-5f);
  b->UpdateBackground(0.0f, 0.4f);  // progress 0.4: 0.2 + 0.8 × 0.4
  const Color shown = b->CurrentLayer2Color();
  EXPECT_NEAR(shown.r, 0.52f, 1e-5f);

  b->OnNewEnvironment(catalogue[2]);  // mid-way: no jump, the following restarts from what is shown
  EXPECT_EQ(b->ColorsFollowUpProgress(), 0.0f);
  EXPECT_EQ(b->CurrentLayer2Color(), shown);
  b->UpdateBackground(0.0f, 0.02f);  // progress 0.01
  EXPECT_NEAR(b->CurrentLayer2Color().r, shown.r * 0.99f, 1e-5f);
  EXPECT_NEAR(b->CurrentLayer2Color().g, shown.g + (1.0f - shown.g) * 0.01f, 1e-5f);
  for (int i = 0; i < 200 && b->ColorsFollowUpProgress() < 1.0f; ++i) b->UpdateBackground(0.0f, 0.05f);
  EXPECT_EQ(b->CurrentLayer2Color(), Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(BackgroundTest, BackgroundController_RefusesALayerSpacingOfZeroOrLess) {
  const struct {
    float distance, variation;
    const char* pointer;
  } cases[] = {{0.0f, 0.0f, "/environments/1/clouds/spawnDistance"},
               {40.0f, 40.0f, "/environments/1/clouds/spawnDistance"},
               {40.0f, -1.0f, "/environments/1/clouds/spawnDistanceVariation"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    std::vector<EnvironmentType> catalogue{Environment(100), Environment(100)};
    catalogue[1].clouds.spawnDistance = c.distance;
    catalogue[1].clouds.spawnDistanceVariation = c.variation;
    GroundController* ground = MakeGround();
    ground->Init(catalogue);
    BackgroundController* b = MakeBackground();
    try {
      b->Init({200.0f, 100.0f}, *ground);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer);
    }
  }
}

TEST_F(BackgroundTest, BackgroundController_StillCloudsSpawnOnlyTheFirstTime) {
  std::vector<EnvironmentType> catalogue{Environment(100)};
  catalogue[0].clouds.prefabs = {&Cloud()};
  catalogue[0].clouds.spawnDistance = 60.0f;
  catalogue[0].clouds.spawnDistanceVariation = 10.0f;
  GroundController* ground = MakeGround();
  ground->Init(catalogue);
  BackgroundController* b = MakeBackground();
  b->Init({200.0f, 100.0f}, *ground);
  const size_t populated = b->Objects().size();
  EXPECT_GE(populated, 3u);  // the visible width, filled at start
  for (int i = 0; i < 100; ++i) b->UpdateBackground(0.0f, 0.05f);
  EXPECT_EQ(b->Objects().size(), populated + 1);
}

TEST_F(BackgroundTest, BackgroundController_ReusesObjectsThatLeftInsteadOfCloningMore) {
  std::vector<EnvironmentType> catalogue{Environment(100000)};
  // Without spread the number of objects on screen settles, so the pools stop growing.
  catalogue[0].clouds.prefabs = {&Cloud(), &Landmark()};
  catalogue[0].clouds.spawnDistanceVariation = 0.0f;
  catalogue[0].layer1BackgroundObjects.prefabs = {&Cloud()};
  catalogue[0].layer1BackgroundObjects.spawnDistance = 20.0f;
  catalogue[0].layer1BackgroundObjects.spawnDistanceVariation = 0.0f;
  GroundController* ground = MakeGround();
  ground->Init(catalogue);
  BackgroundController* b = MakeBackground();
  b->Init({200.0f, 100.0f}, *ground);
  b->OnStartGame();
  for (int i = 0; i < 2000; ++i) b->UpdateBackground(200.0f, 0.02f);
  const int cloned = b->ClonedObjectsCount();
  for (int i = 0; i < 4000; ++i) b->UpdateBackground(200.0f, 0.02f);
  EXPECT_EQ(b->ClonedObjectsCount(), cloned);
  EXPECT_GT(b->Objects().size(), 4u);
  b->OnGameOver();
}

}  // namespace
}  // namespace grondel::testing
