// The nemesis and its rock: the arc, the single bounce off the hero, the intro's rock always reaching the
// seated hero, and the nemesis's throw, run and flight.

#include <string>

#include "EnemyFixture.h"
#include "adversaries/NemesisController.h"
#include "adversaries/NemesisRock.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/SceneLoader.h"

namespace grondel::testing {
namespace {

class Nemesis : public EnemyFixture {
 protected:
  NemesisRock& Rock(Vec3 position, float duration = 1.0f, float height = 10.0f) {
    Entity* e = engine_.CreateEntity("Rock");
    e->SetPosition(position);
    auto* rb = e->AddComponent<Rigidbody>();
    rb->bodyType = Rigidbody::BodyType::Kinematic;
    auto* c = e->AddComponent<CircleCollider>();
    c->radius = 2.0f;
    c->isTrigger = true;
    auto* rock = e->AddComponent<NemesisRock>();
    rock->duration = duration;
    rock->height = height;
    return *rock;
  }
  Entity& Target(Vec3 position, const char* tag = "Untagged") {
    Entity* e = engine_.CreateEntity("Target");
    e->SetTag(tag);
    e->SetPosition(position);
    e->AddComponent<BoxCollider>()->size = {10, 26};
    return *e;
  }
};

// With a duration of 1 and a height of 10 the rock is 10 above the straight line half-way and back on it
// at the end; a rock that touches no hero stays at its target, still flying.
TEST_F(Nemesis, TheRockFliesOnASineArcAndRestsAtItsTargetWhenNothingTouchesIt) {
  NemesisRock& rock = Rock({0, 0, 0});
  rock.SetTarget(Target({100, 20, 0}));
  EXPECT_EQ(rock.GetTargetPosition().x, 100.0f);
  struct Sample {
    float dt;
    Vec2 expected;
  };
  const Sample samples[] = {{0.0f, {0, 0}}, {0.25f, {25, 5 + 7.0710678f}}, {0.25f, {50, 10 + 10}}, {0.5f, {100, 20}}, {0.5f, {100, 20}}};
  for (const Sample& s : samples) {
    engine_.Frame(s.dt);
    const Vec3 p = rock.GetEntity().Position();
    EXPECT_NEAR(p.x, s.expected.x, 1e-3);
    EXPECT_NEAR(p.y, s.expected.y, 1e-3);
  }
  Frames(20);
  EXPECT_EQ(rock.GetState(), NemesisRock::State::Flying);
}

TEST_F(Nemesis, TheRockBouncesOffTheFirstHeroContactOnlyAndFallsIntoTheDebrisLayer) {
  Entity& hero = Hero({60, 0, 0});
  NemesisRock& rock = Rock({0, 10, 0});
  Entity& other = Target({30, 10, 0}, "Enemy");  // in the way, but not the hero
  rock.SetTarget(hero);
  Frames(60);
  ASSERT_EQ(rock.GetState(), NemesisRock::State::Falling);
  EXPECT_EQ(rock.GetEntity().Layer(), Layers::IndexOf("Debris"));
  EXPECT_FALSE(rock.GetComponent<Collider>()->isTrigger);
  EXPECT_EQ(rock.GetComponent<Rigidbody>()->GetBodyType(), Rigidbody::BodyType::Dynamic);
  const Vec2 v = rock.GetComponent<Rigidbody>()->Velocity();
  EXPECT_GT(v.x, 0.0f) << "pushed off to the right";
  rock.OnTriggerEnter(*hero.GetComponent<Collider>());
  rock.OnTriggerEnter(*other.GetComponent<Collider>());
  EXPECT_EQ(rock.GetState(), NemesisRock::State::Falling);
  EXPECT_EQ(rock.GetComponent<Rigidbody>()->Velocity().x, v.x) << "a second contact changes nothing";

  // It lands on the ground and lies there, carried by the world.
  Entity* ground = engine_.CreateEntity("Ground");
  ground->SetLayer(Layers::IndexOf("Ground"));
  ground->SetPosition(Vec3{rock.GetEntity().Position().x, rock.GetEntity().Position().y - 8, 0});
  ground->AddComponent<BoxCollider>()->size = {400, 4};
  rock.GetComponent<Rigidbody>()->gravityScale = 1.0f;
  Frames(100);
  EXPECT_EQ(rock.GetState(), NemesisRock::State::Laying);
  EXPECT_NEAR(rock.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED, 1e-3);
}

// The intro's rock is aimed into the hero's collider, not edge to edge with it: wherever the collider
// sits on him and however small it is, the rock touches it and the run can start.
TEST_F(Nemesis, TheIntroRockStrikesTheSeatedHeroWhateverHisCollider) {
  struct Case {
    Vec2 size;
    Vec2 offset;
  };
  const Case cases[] = {{{10, 26}, {0, 13}}, {{11, 25}, {0, 14.5f}}, {{10, 24}, {0, 14}}, {{2, 2}, {0, 0}}, {{4, 40}, {6, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("collider " + std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    Entity& hero = Hero({-60, -20, 0}, c.size);
    hero.GetComponent<BoxCollider>()->offset = c.offset;
    NemesisRock& rock = Rock({40, 10, 0});
    rock.SetTarget(hero);
    Frames(60);
    EXPECT_EQ(rock.GetState(), NemesisRock::State::Falling);
    engine_.Destroy(&hero);
    engine_.Destroy(&rock.GetEntity());
    Frames(1);
  }
}

TEST_F(Nemesis, TheMenuNemesisThrowsAtTheHeroThenTurnsAndRunsOffOnce) {
  TempDataRoot data;
  data.Write("templates/TestRock.json",
             R"({"name": "Rock", "components": [{"Rigidbody": {"bodyType": "Kinematic"}}, {"CircleCollider": {"radius": 2, "isTrigger": true}}, {"NemesisRock": {}}]})");
  Hero({-60, 0, 0});
  auto& nemesis = Enemy<NemesisController>({40, 0, 0});
  nemesis.projectilePrefab = &TemplateLibrary::Get("TestRock");
  nemesis.runningSpeed = 400.0f;
  Frames(10);
  EXPECT_NEAR(nemesis.GetComponent<Rigidbody>()->Velocity().x, 0.0f, 1e-3) << "waiting in the menu it stands still";
  nemesis.OnStartGame();
  EXPECT_EQ(nemesis.GetState(), NemesisController::State::Throwing);
  nemesis.OnThrowAnimationFinished();
  ASSERT_NE(nemesis.GetRock(), nullptr);
  EXPECT_NEAR(nemesis.GetRock()->GetComponent<NemesisRock>()->GetTargetPosition().x, -60.0f, 1e-3);
  Frames(20);  // 0.4 s of the 0.5 before it runs
  EXPECT_EQ(nemesis.GetState(), NemesisController::State::Throwing);
  Frames(10);
  EXPECT_EQ(nemesis.GetState(), NemesisController::State::Running);
  EXPECT_GT(nemesis.GetEntity().LocalScale().x, -1.5f);
  const float facing = nemesis.GetEntity().LocalScale().x;
  EXPECT_LT(facing, 0.0f) << "turned about";
  nemesis.OnSkillsMenu();
  EXPECT_EQ(nemesis.GetEntity().LocalScale().x, facing) << "already running, it does not turn back";
  Frames(2);
  EXPECT_NEAR(nemesis.GetComponent<Rigidbody>()->Velocity().x, 400.0f - WORLD_SPEED, 1e-3);
}

TEST_F(Nemesis, TheFinalNemesisWaitsWithTheGroundAndFleesWhenTheHeroComesNear) {
  auto& nemesis = Enemy<NemesisController>({200, 0, 0});
  nemesis.finalEnemy = true;
  nemesis.runWhenClose = true;
  nemesis.runningSpeed = 50.0f;
  Hero({0, 0, 0});
  Frames(3);
  EXPECT_EQ(nemesis.GetState(), NemesisController::State::Idle);
  EXPECT_NEAR(nemesis.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED, 1e-3);
  Frames(150);  // closing at 72 a second, it comes within 60 after about two seconds
  EXPECT_EQ(nemesis.GetState(), NemesisController::State::Running);
  EXPECT_NEAR(nemesis.GetComponent<Rigidbody>()->Velocity().x, 50.0f - WORLD_SPEED, 1e-3);
}

}  // namespace
}  // namespace grondel::testing
