#include <cmath>

#include "adversaries/BonusController.h"
#include "adversaries/DebrisFixture.h"

namespace grondel::testing {
namespace {

/// Takes what a bonus gives the way the hero does: only when Collect says this touch collected it.
class Collector : public Component {
  GRONDEL_COMPONENT(Collector)
 public:
  int collected = 0;
  int touches = 0;
  void OnTriggerEnter(Collider& other) override {
    auto* bonus = other.GetEntity().GetComponent<BonusController>();
    if (!bonus) return;
    ++touches;
    // The touch is already counted above, so a refused collection still shows in `touches`. Only
    // the sensor whose Collect returns true adds the value.
    if (bonus->IsCollectable() && bonus->Collect()) collected += bonus->value;
  }
};
void Collector::Describe(TypeBuilder<Collector>& /*t*/) {}

class BonusTest : public DebrisWorldTest {
 public:
  BonusController* MakeBonus(Vec2 position) {
    Entity* e = engine.CreateEntity("Coin");
    e->SetTag(BonusController::TAG);
    e->SetPosition(position);
    auto* rb = e->AddComponent<Rigidbody>();
    rb->SetBodyType(Rigidbody::BodyType::Kinematic);
    auto* circle = e->AddComponent<CircleCollider>();
    circle->radius = 4.0f;
    circle->isTrigger = true;
    circle->ApplyChanges();
    return e->AddComponent<BonusController>();
  }
};

TEST_F(BonusTest, BobsFromItsBaseHeightWhileTheWorldCarriesItLeft) {
  WorldSpeed::Set(30.0f);
  BonusController* coin = MakeBonus({50, 20});
  coin->bounceHeight = 8.0f;
  coin->bounceFrequency = 0.5f;
  auto* rb = coin->GetComponent<Rigidbody>();
  Step();
  EXPECT_NEAR(coin->BaseY(), 20.0f, 1e-4f);
  float highest = 0.0f, lowest = 100.0f;
  for (int i = 1; i < 100; ++i) {  // one period of 2 s
    Step();
    highest = std::max(highest, rb->Position().y);
    lowest = std::min(lowest, rb->Position().y);
    if (i == 49) {
      EXPECT_NEAR(rb->Position().y, 28.0f, 0.05f) << "at the top half a period in";
    }
  }
  EXPECT_NEAR(highest, 28.0f, 0.05f);
  EXPECT_GE(lowest, 20.0f - 1e-3f) << "never below its base";
  EXPECT_NEAR(rb->Position().x, 50.0f - 30.0f * 2.0f, 0.05f);
}

TEST_F(BonusTest, IsCollectedOnceEvenWhenTwoSensorsOfTheHeroTouchItInOneStep) {
  WorldSpeed::Set(20.0f);
  BonusController* coin = MakeBonus({0, 10});
  coin->value = 5;
  // The hero's body sensor and weapon sensor, both over the coin from the same step.
  Entity* hero = engine.CreateEntity("Hero");
  hero->SetTag("Player");
  hero->SetLayer(Layer("Player"));
  hero->AddComponent<Rigidbody>()->SetBodyType(Rigidbody::BodyType::Kinematic);
  for (const Vec2 offset : {Vec2(0, 0), Vec2(3, 2)}) {
    Entity* sensor = engine.CreateEntity("Sensor", hero);
    sensor->SetLocalPosition(Vec3(offset));
    auto* box = sensor->AddComponent<BoxCollider>();
    box->size = {10, 10};
    box->isTrigger = true;
    sensor->AddComponent<Collector>();
  }
  hero->SetPosition(Vec2(0, -200));
  Step();
  hero->SetPosition(Vec2(0, 10));
  Step();

  int touches = 0, collected = 0;
  for (Entity* sensor : hero->Children()) {
    touches += sensor->GetComponent<Collector>()->touches;
    collected += sensor->GetComponent<Collector>()->collected;
  }
  EXPECT_EQ(touches, 2) << "both sensors met it in the same step";
  EXPECT_EQ(collected, 5) << "paid once";
  EXPECT_EQ(coin->GetState(), BonusController::State::Disappearing);
  EXPECT_FALSE(coin->GetComponent<CircleCollider>()->IsEnabled());
  EXPECT_FALSE(coin->Collect());

  // It drifts on with the ground (no disappear velocity) and vanishes half a second after collection.
  Ref<Entity> alive(&coin->GetEntity());
  const float x = coin->GetComponent<Rigidbody>()->Position().x;
  Step(20);
  ASSERT_TRUE(alive);
  EXPECT_NEAR(coin->GetComponent<Rigidbody>()->Position().x, x - 20.0f * 0.4f, 0.05f);
  Step(6);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace grondel::testing
