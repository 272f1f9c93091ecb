#include <gtest/gtest.h>

#include <string>

#include "game/CoinsAddedTextController.h"
#include "game/MainSceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Ui.h"

namespace grondel {
namespace {

using testing::MainSceneTest;

/// Something the hero destroyed, as the enemies and obstacles present it to the controller.
struct Destroyed {
  // Not owned: the engine creates the entity. It must be set before the controller gets this
  // object, as GetEntity dereferences it unchecked.
  Entity* entity = nullptr;
  int coins = 5;
  Entity& GetEntity() const { return *entity; }
};

class MultiplierTest : public MainSceneTest {
 protected:
  void SetUp() override {
    // Comes first, since it loads the scene that Game() and the button belong to.
    MainSceneTest::SetUp();
    Game().playButton->Click();
    Game().StartRun();
    victim.entity = engine.CreateEntity("Victim");
    victim.entity->SetPosition(Vec2{30.0f, -20.0f});
    // Known levels replace the scene's own. Multiplier 2 takes the first entry, 3 the second, and
    // 4 and above the last; an enemy shows the first name of an entry, an obstacle the second.
    Game().multiplierLevels = {{"Double Kill", "Double Smash", Color::White()},
                               {"Triple Kill", "Triple Smash", Color::White()},
                               {"Rampage", "Wrecking Spree", Color::White()}};
  }
  int Coins() const { return GameState::instance->saveData.coins; }
  Text& Splash() const { return *Game().multiplierSplashText; }

  Destroyed victim;
};

TEST_F(MultiplierTest, QuickKillsGrowTheMultiplierBeforeTheRewardIsPaid) {
  struct Kill {
    float after;  // seconds since the previous kill
    bool enemy;
    int multiplier;
    int coinsPaid;
    const char* splash;  // null: hidden
    const char* label;
  } kills[] = {
      {0.0f, true, 1, 5, nullptr, "5"},
      {0.5f, true, 2, 10, "Double Kill\n2 in a row", "15  \u00d72"},
      {0.5f, false, 3, 15, "Triple Smash\n3 in a row", "30  \u00d73"},
      {0.5f, true, 4, 20, "Rampage\n4 in a row", "50  \u00d74"},
      {0.9f, true, 5, 25, "Rampage\n5 in a row", "75  \u00d75"},  // past the last level: the last one
      {1.1f, true, 1, 5, nullptr, "80"},                // the multiplier discharged
  };
  int before = Coins();
  for (const Kill& k : kills) {
    Seconds(k.after);
    if (k.enemy) {
      Game().OnEnemyDestroyed(victim);
    } else {
      Game().OnObstacleDestroyed(victim);
    }
    SCOPED_TRACE(k.label);
    EXPECT_EQ(Game().GetMultiplier(), k.multiplier);
    EXPECT_EQ(Coins() - before, k.coinsPaid);
    before = Coins();
    if (k.splash) {
      EXPECT_TRUE(Splash().GetEntity().IsActiveSelf());
      EXPECT_EQ(Splash().GetText(), k.splash);
    } else {
      EXPECT_FALSE(Splash().GetEntity().IsActiveSelf());
    }
    EXPECT_EQ(Game().coinsLabel->GetText(), k.label);
  }
  EXPECT_EQ(GameState::instance->saveData.maxMultiplier, 5);
  EXPECT_EQ(GameState::instance->saveData.totalCoins, 80);
}

TEST_F(MultiplierTest, ABonusPaysTimesTheMultiplierWithoutExtendingItAndALostLifeResetsIt) {
  // Five kills in one frame bring the multiplier to 5, so the bonus of 3 pays 15.
  for (int i = 0; i < 5; ++i) Game().OnEnemyDestroyed(victim);
  const int before = Coins();
  Seconds(0.6f);
  Game().OnCoinsCollected(3);
  EXPECT_EQ(Coins() - before, 15);
  // Now 1.1 s have passed since the last kill but only 0.5 s since the bonus, so the chain is gone
  // only if the bonus did not renew it.
  Seconds(0.5f);
  EXPECT_EQ(Game().GetMultiplier(), 0) << "the bonus did not extend the discharge time";

  Game().OnEnemyDestroyed(victim);
  Game().OnEnemyDestroyed(victim);
  Game().OnSurvivedDeadlyCollision();
  EXPECT_EQ(Game().GetMultiplier(), 0);
  // With no chain the raw multiplier is 0 and the effective one 1, so a product with the latter
  // keeps its amount.
  EXPECT_EQ(Game().GetEffectiveMultiplier(), 1);
  EXPECT_FALSE(Splash().GetEntity().IsActiveSelf());
}

TEST_F(MultiplierTest, TheSplashTakesTheFuryColourAndFlipsItsSideWhenItsNameChanges) {
  // Distinct colours per level, so the fury colour cannot be mistaken for the blue that the third
  // kill would otherwise show.
  Game().multiplierLevels[0].color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  Game().multiplierLevels[1].color = Color(0.0f, 0.0f, 1.0f, 1.0f);
  Game().OnEnemyDestroyed(victim);
  Game().OnEnemyDestroyed(victim);
  const float firstTilt = Splash().GetEntity().Rotation();
  EXPECT_EQ(Splash().color, Color(0.0f, 1.0f, 0.0f, 1.0f));
  Game().OnFury(true);
  Game().OnEnemyDestroyed(victim);
  EXPECT_EQ(Splash().color, Game().multiplierSplashFuryColor);
  const float secondTilt = Splash().GetEntity().Rotation();
  // Tilts of 5 to 10 degrees, on the other side after the new name.
  auto side = [](float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; };
  // The angle is brought to a signed one first: 352 degrees count as -8, a tilt of 8 to the other
  // side.
  EXPECT_GE(std::abs(side(firstTilt)), 5.0f - 1e-3f);
  EXPECT_LE(std::abs(side(firstTilt)), 10.0f + 1e-3f);
  EXPECT_LT(side(firstTilt) * side(secondTilt), 0.0f);
  Game().OnFury(false);
  Game().OnEnemyDestroyed(victim);
  EXPECT_EQ(Splash().color, Color::White());
}

TEST_F(MultiplierTest, PopUpsShowThePaymentDriftLeftAndComeBackFromAPoolThatOnlyGrows) {
  // The scene makes a few ahead; the first kills take those, and only more at once than that are made.
  const size_t ahead = static_cast<size_t>(Game().coinsAddedTextsAhead);
  ASSERT_GE(ahead, 2u);
  EXPECT_EQ(Game().Combo().CoinsAddedTextsFree(), ahead);
  Game().OnEnemyDestroyed(victim);
  Game().OnEnemyDestroyed(victim);
  ASSERT_EQ(Game().Combo().CoinsAddedTextsMade(), 0u);
  EXPECT_EQ(Game().Combo().CoinsAddedTextsFree(), ahead - 2);
  std::vector<CoinsAddedTextController*> all, popUps;
  Game().coinsAddedParent->GetComponentsInChildren(all, true);
  ASSERT_EQ(all.size(), ahead);
  for (CoinsAddedTextController* p : all) {
    if (p->GetEntity().IsActiveSelf()) popUps.push_back(p);
  }
  ASSERT_EQ(popUps.size(), 2u);
  // The second kill pays double.
  if (popUps[1]->GetEntity().GetComponentInChildren<Text>(true)->GetText() != "+10") std::swap(popUps[0], popUps[1]);
  Entity& second = popUps[1]->GetEntity();
  EXPECT_EQ(second.GetComponentInChildren<Text>(true)->GetText(), "+10");
  const Vec3 start = second.LocalPosition();
  EXPECT_FLOAT_EQ(start.x, 30.0f + Game().coinsAddedOffset.x);
  EXPECT_FLOAT_EQ(start.y, -20.0f + Game().coinsAddedOffset.y);
  Frames(6);
  const Vec3 moved = second.LocalPosition();
  const float t = 6 * DT;
  EXPECT_NEAR(moved.y - start.y, popUps[1]->velocity.y * t, 1e-3f);
  EXPECT_NEAR(moved.x - start.x, popUps[1]->velocity.x * t - 0.15f * Game().GetWorldSpeed() * t, 1e-3f);

  Seconds(0.5f);
  EXPECT_EQ(Game().Combo().CoinsAddedTextsFree(), ahead);
  EXPECT_FALSE(second.IsActiveSelf());
  // A thing with a body: the pop-up rises above it by half its height.
  victim.entity->AddComponent<BoxCollider>()->SetSize({10.0f, 16.0f});
  Frames(1);
  Game().OnEnemyDestroyed(victim);
  EXPECT_EQ(Game().Combo().CoinsAddedTextsMade(), 0u) << "taken from the pool";
  EXPECT_TRUE(second.IsActiveSelf()) << "last in, first out";
  EXPECT_NEAR(second.LocalPosition().y, -20.0f + Game().coinsAddedOffset.y + 8.0f, 0.05f);
}

}  // namespace
}  // namespace grondel
