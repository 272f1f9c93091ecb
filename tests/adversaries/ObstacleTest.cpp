#include "adversaries/DebrisFixture.h"
#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/files/FileSystem.h"
#include "progress/GameState.h"
#include "support/GameAssets.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

/// An enemy that counts its clean-ups.
class CountingEnemy : public EnemyController {
  GRONDEL_COMPONENT(CountingEnemy)
 public:
  /// Outlives the enemy, which the cleaner destroys.
  int* cleanups = nullptr;
  // Writes through the pointer without a null check, so a test must set it before the enemy can
  // reach the cleaner's edge.
  void OnCleanup() override { ++*cleanups; }
};
void CountingEnemy::Describe(TypeBuilder<CountingEnemy>& t) { t.Base<EnemyController>(); }

class ObstacleTest : public DebrisWorldTest {
 public:
  /// A 16 x 16 obstacle as the templates make them: tag, a body, a solid box of friction 0.
  ObstacleController* MakeObstacle(Vec2 position, float friction = 0.0f) {
    Entity* e = engine.CreateEntity("Crate");
    e->SetTag(ObstacleController::TAG);
    e->SetPosition(position);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = {16, 16};
    box->friction = friction;
    box->ApplyChanges();
    auto* rb = e->AddComponent<Rigidbody>();
    // Kept upright, the box always rests with its centre half its height above the ground, which
    // is the 8 that the riding test expects.
    rb->SetFreezeRotation(true);
    return e->AddComponent<ObstacleController>();
  }
};

TEST_F(ObstacleTest, RidesTheGroundAtTheWorldSpeed) {
  Ground(0, 0, 2000);
  WorldSpeed::Set(40.0f);
  ObstacleController* crate = MakeObstacle({0, 8.1f});
  Step(25);  // settles on the ground
  const float x0 = crate->GetComponent<Rigidbody>()->Position().x;
  Step(50);  // one second
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->Position().x, x0 - 40.0f, 0.5f);
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->Position().y, 8.0f, 0.3f) << "and stays on it";
}

TEST_F(ObstacleTest, IsDestroyedPaidAndCountedOnceWhateverHitsItInTheSameFrame) {
  TempDir saves;
  Files::SetPersistentDataPath(saves.Path());
  Entity* state = Clone(TemplateLibrary::Get("GameState"));
  ASSERT_NE(GameState::instance, nullptr);
  // A difference is checked below and not a total, so the number the save starts with does not
  // matter.
  const int before = GameState::instance->saveData.destroyedObstacles;

  Ground(0, 0, 400);
  ObstacleController* crate = MakeObstacle({0, 8.1f});
  Step();
  // The return value tells whether this very hit destroyed the obstacle. Only the first call may
  // say so; the two later ones return false and must leave the counter alone.
  EXPECT_TRUE(crate->DynamicDestruct({-20, 10}, 1.0f));
  EXPECT_TRUE(crate->IsDestroyed());
  EXPECT_FALSE(crate->GetComponent<BoxCollider>()->IsEnabled()) << "later contacts of the step do not find it";
  EXPECT_FALSE(crate->DynamicDestruct({-20, 10}, 1.0f)) << "a second weapon hit of the same frame";
  EXPECT_FALSE(crate->StaticDestruct({-20, 10}, 1.0f)) << "a fatal collision of the same frame";
  EXPECT_EQ(GameState::instance->saveData.destroyedObstacles, before + 1);
  // Taken while the entity still exists, since destruction waits for the end of the frame. The Ref
  // turns false once it is gone, where a plain pointer would dangle.
  Ref<Entity> gone(&crate->GetEntity());
  Step();
  EXPECT_FALSE(gone) << "destroyed at the end of the frame";
  engine.Destroy(state);
  Step();
  Files::SetPersistentDataPath("");
}

TEST_F(ObstacleTest, ASmashedCrateBreaksIntoPiecesThatFlyLandAndSlideAwayWithTheWorld) {
  RegisterGameAssets();
  world.LoadSettings();
  Ground(0, 0, 400);
  MakeCleaner({50, 20}, {360, 200});
  Entity* parts = engine.CreateEntity("Obstacles Parts");
  Entity* crate = Clone(TemplateLibrary::Get("ObstacleCrate"), Vec3(0, 30, 0));
  auto* obstacle = crate->GetComponent<ObstacleController>();
  obstacle->destructor.parent = parts;
  Step(30);
  EXPECT_NEAR(crate->Position().y, 9.0f, 0.3f) << "the 18 x 18 crate stands on the ground";

  // Smashed by a hero standing to its left: 2 x 2 pieces of 9 x 9 thrown away from him.
  WorldSpeed::Set(72.0f);
  ASSERT_TRUE(obstacle->DynamicDestruct({-20, 12}, 72.0f));
  ASSERT_EQ(parts->Children().size(), 4u);
  Step();
  for (Entity* piece : parts->Children()) {
    EXPECT_TRUE(piece->IsActiveSelf());
    EXPECT_GT(piece->GetComponent<Rigidbody>()->Velocity().x, 5.0f) << piece->Name() << " flies away from the hero";
  }
  Step(50);
  for (Entity* piece : parts->Children()) {
    auto* debris = piece->GetComponent<DebrisController>();
    EXPECT_TRUE(debris->IsMovingWithGround()) << piece->Name() << " landed";
    EXPECT_NEAR(piece->Position().y, 0.0f, 0.3f) << piece->Name() << " lies on the ground";
  }
  const float x = parts->Children()[0]->Position().x;
  Step(10);
  EXPECT_NEAR(parts->Children()[0]->Position().x, x - 72.0f * 0.2f, 0.01f) << "slides with the world";
  // Slid past the cleaner's left edge at x = -130, every piece is back in the pool.
  Step(150);
  for (Entity* piece : parts->Children()) EXPECT_FALSE(piece->IsActiveSelf()) << piece->Name();
  EXPECT_EQ(Destructor::PooledCount(), Destructor::INITIAL_POOL_SIZE);
}

TEST_F(ObstacleTest, TheCleanerDestroysWhatLeavesItButNotWhatIsDisabledInsideNorTheHero) {
  MakeCleaner({0, 0}, {200, 120});
  WorldSpeed::Reset();
  auto trigger = [&](const char* name, const char* tag, Vec2 at) {
    Entity* e = engine.CreateEntity(name);
    e->SetTag(tag);
    e->SetPosition(at);
    auto* rb = e->AddComponent<Rigidbody>();
    rb->SetBodyType(Rigidbody::BodyType::Kinematic);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = {6, 6};
    box->isTrigger = true;
    return e;
  };
  Ref<Entity> leaving = trigger("Barrel", "Obstacle", {80, 0});
  Ref<Entity> hero = trigger("Hero", "Player", {60, 0});
  Ref<Entity> collected = trigger("Coin", "Bonus", {0, 20});
  Ref<Entity> smashed = trigger("Rock", "Obstacle", {0, -20});
  Step(2);

  collected->GetComponent<BoxCollider>()->SetEnabled(false);
  smashed->SetActive(false);
  leaving->SetPosition(Vec2(140, 0));
  hero->SetPosition(Vec2(60, -100));  // fell through a pit, out of the bottom
  Step(2);
  EXPECT_FALSE(leaving) << "left the play area";
  EXPECT_TRUE(hero) << "the hero is never destroyed";
  EXPECT_TRUE(collected) << "disabled inside the volume: not a departure";
  EXPECT_TRUE(smashed) << "deactivated inside the volume: not a departure";
}

}  // namespace
}  // namespace grondel::testing

namespace grondel::testing {
namespace {

TEST_F(ObstacleTest, TheCleanerCleansUpOnlyEnemiesWithTheirOwnController) {
  MakeCleaner({0, 0}, {200, 120});
  int cleanups = 0;
  struct Case {
    const char* what;
    const char* tag;
    bool controllerOnItsEntity;
    int cleanups;
  } cases[] = {
      {"an enemy's body", "Enemy", true, 1},
      {"an enemy's weapon trigger, its controller on the parent", "Enemy", false, 0},
      {"something else with an enemy controller", "Obstacle", true, 0},
  };
  for (const Case& c : cases) {
    Entity* root = engine.CreateEntity("Foe");
    root->SetPosition(Vec2(80, 0));
    root->AddComponent<Rigidbody>()->SetBodyType(Rigidbody::BodyType::Kinematic);
    int count = 0;
    root->AddComponent<CountingEnemy>()->cleanups = &count;
    // The weapon is a child, so moving the root carries its collider out of the volume. It has the
    // enemy's tag but no controller on its own entity, and that must not clean up the enemy above
    // it.
    Entity* leaving = c.controllerOnItsEntity ? root : engine.CreateEntity("Weapon", root);
    leaving->SetTag(c.tag);
    auto* box = leaving->AddComponent<BoxCollider>();
    box->size = {6, 6};
    box->isTrigger = true;
    Step(2);
    root->SetPosition(Vec2(140, 0));
    Step(2);
    EXPECT_EQ(count, c.cleanups) << c.what;
    cleanups += count;
  }
  // The sum over the three cases repeats the rule: tag and controller must meet on the entity that
  // leaves, which is true of the first case alone.
  EXPECT_EQ(cleanups, 1);
}

}  // namespace
}  // namespace grondel::testing
