// The end of a lost run on a flat ground built in code: the hero waits for, walks to and strikes the
// enemy that brought him down, breaks projectiles that reach him afterwards, and reacts to a restart.
// No game controller lives here: the world stands still, and only the final hit writes the save file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "adversaries/Projectile.h"
#include "hero/GrondelFixture.h"
#include "hero/states/GoingForFinalHitState.h"
#include "hero/states/WaitBeforeGoingForFinalHitState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/CaseName.h"

namespace grondel::testing {
namespace {

using State = GrondelController::State;

/// An enemy that only an air attack can break.
struct AirOnlyEnemy : EnemyController {
  bool CanBeAttackedFromGround() override { return false; }
};

class EndOfRunTest : public GrondelTest {
 protected:
  /// A standing enemy of the "Enemy" layer whose body box has its near face `gap` units from the
  /// hero's body box along x (to his right for a positive `side`, to his left for a negative one).
  template <typename Kind = EnemyController>
  Entity* MakeEnemy(float gap, float side = 1.0f, Vec2 size = {8.0f, 20.0f}) {
    const Aabb body = GrondelBody();
    const float x = side > 0.0f ? body.max.x + gap : body.min.x - gap - size.x;
    Entity* e = MakeTarget("Enemy", {x, GROUND_TOP}, size);
    e->SetLayer(Layers::IndexOf("Enemy"));
    e->AddComponent<Kind>();
    return e;
  }
  Aabb GrondelBody() {
    for (const auto& c : hero->GetEntity().Components()) {
      if (const auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && !box->IsTrigger()) return box->GetBounds();
    }
    ADD_FAILURE() << "the hero has no body box";
    return {};
  }
  Animator& Body() { return *hero->GetEntity().GetComponent<Animator>(); }
  Rigidbody& Rb() { return *hero->GetRigidbody(); }
  bool Alive(const Ref<Entity>& e) { return e && !e->IsDestroyRequested(); }
  /// Frames until the hero's state is `id` (at most `limit`); the frames it took.
  int FramesUntil(State id, int limit = 400) {
    int n = 0;
    while (hero->GetStateId() != id && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  /// Frames until the body plays `state` (at most `limit`).
  int FramesUntilBody(const std::string& state, int limit = 400) {
    int n = 0;
    while (Body().CurrentStateName() != state && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  std::string SaveFile() {
    std::ifstream in(GameState::GetSaveFilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// Every ground attack reaches `radius`, whichever one the final hit draws.
  void SetGroundAttackRadius(float radius) {
    for (float& r : hero->GetStats().groundAttacksHitCheckRadius) r = radius;
  }
  GoingForFinalHitState& Going() { return static_cast<GoingForFinalHitState&>(*hero->GetState()); }
};

// Waiting for the final hit: the game-over pose at once, the after-game-over animation after its delay,
// and at that animation's end one ground blow of 1.5 times the attack's radius that breaks the enemy
// where it stands (counted in the file by the save that follows the blow), then GameOver.
TEST_F(EndOfRunTest, WaitingTheAfterGameOverAnimationEndsInTheFinalHit) {
  MakeRunningHero();
  SetGroundAttackRadius(4.0f);
  const Ref<Entity> enemy = MakeEnemy(2.0f);
  hero->WaitForFinalHit(enemy.Get());
  EXPECT_EQ(hero->GetStateId(), State::WaitingForFinalHit);
  EXPECT_TRUE(hero->IsCommonGameOverCalled());
  EXPECT_EQ(Body().CurrentStateName(), "GameOver");
  EXPECT_TRUE(Body().GetBool("Idle"));
  EXPECT_EQ(hero->dialog.CurrentDialogType(), GrondelDialog::DialogType::FinalHit);
  EXPECT_GT(hero->GetEntity().LocalScale().x, 0.0f) << "the enemy is in front: no turn";

  const int delay = FramesUntilBody("AfterGameOver");
  EXPECT_NEAR(delay * FRAME, hero->anim.afterGameOverAnimationDelay, 2.0f * FRAME);
  EXPECT_EQ(hero->GetStateId(), State::WaitingForFinalHit);
  EXPECT_TRUE(Alive(enemy));
  FramesUntil(State::GameOver);
  ASSERT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_EQ(Body().CurrentStateName().rfind("Attack", 0), 0u) << Body().CurrentStateName();
  EXPECT_EQ(hero->dialog.CurrentDialogType(), GrondelDialog::DialogType::None);
  EXPECT_EQ(Save().killedEnemies, 1);
  EXPECT_NE(SaveFile().find("\"killedEnemies\":1,"), std::string::npos) << SaveFile();
  Frames(2);
  EXPECT_FALSE(Alive(enemy));
  // The blow swung, he stands idle.
  EXPECT_LT(FramesUntilBody("Idle"), 60);
}

/// Where the final hit is struck and whether the enemy's near face lies within its reach.
struct ReachCase {
  const char* name;
  bool inAir, inside;
};
const ReachCase REACH_CASES[] = {
    {"ground, inside", false, true},
    {"ground, outside", false, false},
    {"air, inside", true, true},
    {"air, outside", true, false},
};

class EndOfRunReachTest : public EndOfRunTest, public ::testing::WithParamInterface<ReachCase> {};

// The blow's reach: on the ground 1.5 times the drawn ground attack's radius, in the air a double-jump
// attack of 1.5 times the double-jump attack's radius at its highest level (here none is bought). The
// enemy's near face lies just inside or just outside that reach from the weapon's centre.
TEST_P(EndOfRunReachTest, TheFinalHitReachesOneAndAHalfTimesItsAttacksRadius) {
  const ReachCase& c = GetParam();
  MakeRunningHero();
  ASSERT_EQ(Save().doubleJumpAttackLevel, 0);
  SetGroundAttackRadius(6.0f);
  if (c.inAir) {
    // Held in the air: no gravity, no ground under the probe.
    Rb().SetGravityScale(0.0f);
    hero->GetEntity().SetPosition(Vec2{0.0f, 40.0f});
    Rb().SetVelocity({0.0f, 0.0f});
  }
  Frames(2);
  ASSERT_EQ(hero->IsGrounded(), !c.inAir);
  const float radius = 1.5f * (c.inAir ? hero->GetStats().finalHitDoubleJumpAttackHitCheckRadius : 6.0f);
  ASSERT_GT(radius, 0.0f);
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  const float face = centre.x + radius + (c.inside ? -0.25f : 0.25f);
  const Ref<Entity> enemy = MakeTarget("Enemy", {face, centre.y - 2.0f}, {6.0f, 4.0f});
  enemy->SetLayer(Layers::IndexOf("Enemy"));
  enemy->AddComponent<EnemyController>();
  // The final hit saves: the count goes on from the case before.
  const int kills = Save().killedEnemies;
  hero->WaitForFinalHit(enemy.Get());
  hero->OnIdle2AnimationFinished();
  EXPECT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_EQ(Save().killedEnemies - kills, c.inside ? 1 : 0);
  if (c.inAir) {
    EXPECT_TRUE(hero->IsDoubleJumpAttack());
    EXPECT_EQ(Body().CurrentStateName().find("DoubleJumpAttack"), 0u) << Body().CurrentStateName();
  } else {
    EXPECT_EQ(Body().CurrentStateName().rfind("Attack", 0), 0u) << Body().CurrentStateName();
  }
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunReachTest, ::testing::ValuesIn(REACH_CASES), NameOfCase());

// The blow breaks destructible obstacles in reach and leaves a sturdy one, and an enemy that refuses
// a ground attack survives it; none of it pays anything.
TEST_F(EndOfRunTest, TheFinalHitBreaksWhatItMayAndPaysNothing) {
  MakeRunningHero();
  SetGroundAttackRadius(10.0f);
  const Vec2 centre = hero->hitCheckTrigger->Position().XY();
  const Ref<Entity> crate = MakeTarget("Obstacle", {centre.x + 2.0f, centre.y - 8.0f}, {4.0f, 4.0f});
  crate->AddComponent<ObstacleController>()->destructible = true;
  const Ref<Entity> column = MakeTarget("Obstacle", {centre.x + 2.0f, centre.y + 4.0f}, {4.0f, 4.0f});
  column->AddComponent<ObstacleController>()->destructible = false;
  const Ref<Entity> flyer = MakeEnemy<AirOnlyEnemy>(1.0f);
  const int coins = Save().coins;
  hero->WaitForFinalHit(flyer.Get());
  hero->OnIdle2AnimationFinished();
  Frames(2);
  EXPECT_FALSE(Alive(crate));
  EXPECT_TRUE(Alive(column));
  EXPECT_TRUE(Alive(flyer));
  EXPECT_EQ(Save().destroyedObstacles, 1);
  EXPECT_EQ(Save().killedEnemies, 0);
  EXPECT_EQ(Save().coins, coins);
}

// An enemy behind him makes him turn about before the blow, so that it is struck; one in front does not.
TEST_F(EndOfRunTest, AnEnemyBehindMakesHimTurnToFaceIt) {
  MakeRunningHero();
  SetGroundAttackRadius(6.0f);
  const Ref<Entity> enemy = MakeEnemy(1.0f, -1.0f);
  hero->WaitForFinalHit(enemy.Get());
  EXPECT_LT(hero->GetEntity().LocalScale().x, 0.0f);
  EXPECT_LT(hero->hitCheckTrigger->Position().x, hero->GetEntity().Position().x) << "the weapon turned with him";
  hero->OnIdle2AnimationFinished();
  Frames(2);
  EXPECT_FALSE(Alive(enemy));
}

/// The gap to the enemy, and whether he walks it to strike.
struct WalkCase {
  const char* name;
  float gap;
  bool walks;
};
const WalkCase WALK_CASES[] = {{"gap 30", 30.0f, true}, {"gap 3", 3.0f, false}};

class EndOfRunWalkTest : public EndOfRunTest, public ::testing::WithParamInterface<WalkCase> {};

// Going for the final hit: the gap decides whether he walks. Beyond the distance he walks (kinematic,
// at the walking speed) and stops once within it, plays the after-game-over animation and strikes at
// its end; already within it he does not walk, and the animation starts at the first frame step.
TEST_P(EndOfRunWalkTest, GoingForTheFinalHitWalksOnlyWhenTheEnemyIsFartherThanTheDistance) {
  const WalkCase& c = GetParam();
  MakeRunningHero();
  SetGroundAttackRadius(8.0f);
  const Ref<Entity> enemy = MakeEnemy(c.gap);
  const int kills = Save().killedEnemies;
  const float x0 = hero->GetEntity().Position().x;
  hero->GoForFinalHit(enemy.Get());
  ASSERT_EQ(hero->GetStateId(), State::GoingForFinalHit);
  EXPECT_EQ(hero->dialog.CurrentDialogType(), GrondelDialog::DialogType::FinalHit);
  EXPECT_EQ(Rb().GetBodyType() == Rigidbody::BodyType::Kinematic, c.walks);
  EXPECT_EQ(Body().CurrentStateName(), c.walks ? "Walk" : "GameOver");
  if (c.walks) {
    Frames(30);
    EXPECT_NEAR(Rb().Velocity().x, hero->goingForFinalHitVelocity, 1e-3f);
    EXPECT_NEAR(hero->GetEntity().Position().x - x0, hero->goingForFinalHitVelocity * 0.5f, 1.5f);
    const int walked = FramesUntilBody("AfterGameOver");
    EXPECT_NEAR(hero->GetHorizontalSignedDistanceTo(*enemy), hero->goingForFinalHitDistance, 1.0f);
    EXPECT_GT(walked, 0);
  } else {
    Frames(1);
    EXPECT_EQ(Body().CurrentStateName(), "AfterGameOver");
  }
  EXPECT_TRUE(Going().IsSkipGoingForFinalHitUpdate());
  const float stoppedAt = hero->GetEntity().Position().x;
  FramesUntil(State::GameOver);
  ASSERT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_NEAR(hero->GetEntity().Position().x, stoppedAt, 0.5f) << "he stood still while he made ready";
  Frames(2);
  EXPECT_FALSE(Alive(enemy));
  EXPECT_EQ(Save().killedEnemies - kills, 1);
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunWalkTest, ::testing::ValuesIn(WALK_CASES), NameOfCase());

// A hero still in the air when the approach starts waits until he has landed, then walks.
TEST_F(EndOfRunTest, AFallingHeroWaitsToLandBeforeHeWalks) {
  MakeRunningHero();
  const Ref<Entity> enemy = MakeEnemy(40.0f);
  hero->GetEntity().SetPosition(Vec2{hero->GetEntity().Position().x, 30.0f});
  Frames(2);
  ASSERT_FALSE(hero->IsGrounded());
  const float x0 = hero->GetEntity().Position().x;
  hero->GoForFinalHit(enemy.Get());
  EXPECT_EQ(Rb().GetBodyType(), Rigidbody::BodyType::Dynamic);
  int falling = 0;
  while (!hero->IsGrounded() && falling < 120) {
    Frames(1);
    ++falling;
    EXPECT_NEAR(hero->GetEntity().Position().x, x0, 0.05f) << "he does not walk in the air";
    EXPECT_NE(Body().CurrentStateName(), "AfterGameOver");
  }
  ASSERT_TRUE(hero->IsGrounded());
  Frames(5);
  EXPECT_EQ(Body().CurrentStateName(), "Walk");
  EXPECT_EQ(Rb().GetBodyType(), Rigidbody::BodyType::Kinematic);
  EXPECT_NEAR(hero->GetEntity().Position().y, GROUND_TOP, 0.5f);
  FramesUntil(State::GameOver, 600);
  EXPECT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_NEAR(hero->GetEntity().Position().y, GROUND_TOP, 0.5f) << "walked along the ground, not through it";
}

/// When the enemy he goes for vanishes.
struct VanishCase {
  const char* name;
  bool goneBeforeTheApproach;
};
const VanishCase VANISH_CASES[] = {{"gone during the walk", false}, {"gone before", true}};

class EndOfRunVanishTest : public EndOfRunTest, public ::testing::WithParamInterface<VanishCase> {};

// The enemy he walks to may vanish (broken by something else, or cleaned up): he stops where he is,
// plays his after-game-over animation and ends in GameOver without a blow; a kinematic body would
// otherwise keep walking off the screen. Gone before the approach, he does not walk at all.
TEST_P(EndOfRunVanishTest, WhenTheEnemyVanishesHeStopsAndGivesUpInsteadOfWalkingOn) {
  const bool goneBeforeTheApproach = GetParam().goneBeforeTheApproach;
  MakeRunningHero();
  const Ref<Entity> enemy = MakeEnemy(60.0f);
  const Ref<Entity> bystander = MakeEnemy(2.0f, -1.0f);
  if (goneBeforeTheApproach) {
    Destroy(enemy.Get());
    Frames(1);
    hero->GoForFinalHit(enemy.Get());
    EXPECT_EQ(Rb().GetBodyType(), Rigidbody::BodyType::Dynamic);
  } else {
    hero->GoForFinalHit(enemy.Get());
    Frames(20);
    ASSERT_EQ(Body().CurrentStateName(), "Walk");
    Destroy(enemy.Get());
  }
  Frames(2);
  EXPECT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_EQ(Body().CurrentStateName(), "AfterGameOver");
  EXPECT_EQ(hero->dialog.CurrentDialogType(), GrondelDialog::DialogType::None);
  const float x = hero->GetEntity().Position().x;
  Frames(150);
  EXPECT_NEAR(hero->GetEntity().Position().x, x, 0.5f) << "he would have walked on";
  EXPECT_NEAR(Rb().Velocity().x, 0.0f, 1e-4f);
  EXPECT_EQ(Body().CurrentStateName(), "Idle");
  EXPECT_TRUE(Alive(bystander)) << "no blow";
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunVanishTest, ::testing::ValuesIn(VANISH_CASES), NameOfCase());

// A weapon's deadly blow: he waits, thrown back, until he no longer moves, then goes for the enemy. His
// body has no friction: on the stopped ground the slide ends within a few units instead of carrying him
// off the screen.
TEST_F(EndOfRunTest, AfterAWeaponStrikeHeWaitsToComeToRestThenGoesForTheEnemy) {
  MakeRunningHero();
  const Ref<Entity> enemy = MakeEnemy(30.0f);
  const float x0 = hero->GetEntity().Position().x;
  Rb().SetVelocity({-30.0f, 40.0f});
  hero->WaitBeforeGoingForFinalHit(enemy.Get());
  EXPECT_EQ(hero->GetStateId(), State::WaitBeforeGoingForFinalHit);
  EXPECT_TRUE(hero->IsCommonGameOverCalled());
  Frames(1);
  EXPECT_EQ(hero->GetStateId(), State::WaitBeforeGoingForFinalHit);
  const int frames = FramesUntil(State::GoingForFinalHit);
  ASSERT_EQ(hero->GetStateId(), State::GoingForFinalHit);
  EXPECT_GT(frames, 10);
  EXPECT_GT(hero->GetEntity().Position().x, x0 - 60.0f);
  EXPECT_LE(Rb().Velocity().SqrMagnitude(), 1.0f + hero->goingForFinalHitVelocity * hero->goingForFinalHitVelocity);
  FramesUntil(State::GameOver, 600);
  Frames(2);
  EXPECT_FALSE(Alive(enemy));
}

/// The end state he is thrown back in.
struct EndStateCase {
  const char* name;
  State end;
};
const EndStateCase END_STATE_CASES[] = {
    {"waiting for the final hit", State::WaitingForFinalHit},
    {"game over", State::GameOver},
};

class EndOfRunRestTest : public EndOfRunTest, public ::testing::WithParamInterface<EndStateCase> {};

// Thrown back by the blow that ended the run, he slides a few units on the stopped ground and comes
// to rest, whichever end state he is in: his body has no friction, and he used to slide off the screen.
TEST_P(EndOfRunRestTest, AThrownBackHeroComesToRestOnTheGroundInEveryEndState) {
  const State end = GetParam().end;
  MakeRunningHero();
  const Ref<Entity> enemy = MakeEnemy(4.0f);
  if (end == State::GameOver) {
    hero->GameOver();
  } else {
    hero->WaitForFinalHit(enemy.Get());
  }
  // The bounce of the deadly contact: 1000 for one physics step on a body of mass 1.
  Rb().SetVelocity({-20.0f, 0.0f});
  const float x0 = hero->GetEntity().Position().x;
  Frames(60);
  EXPECT_EQ(Rb().Velocity().x, 0.0f);
  const float slid = x0 - hero->GetEntity().Position().x;
  EXPECT_GT(slid, 2.0f);
  EXPECT_LT(slid, 6.0f);
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunRestTest, ::testing::ValuesIn(END_STATE_CASES), NameOfCase());

/// The moment of the approach at which the restart comes.
enum class Moment { Walking, Waiting, ThrownBack };
struct MomentCase {
  const char* name;
  Moment moment;
};
const MomentCase MOMENT_CASES[] = {
    {"walking", Moment::Walking},
    {"waiting", Moment::Waiting},
    {"thrown back", Moment::ThrownBack},
};

class EndOfRunRestartTest : public EndOfRunTest, public ::testing::WithParamInterface<MomentCase> {};

// A restart during the approach stops him where he is with the end animation; no blow follows, not
// even at the end of the after-game-over animation that a waiting hero had scheduled.
TEST_P(EndOfRunRestartTest, ARestartStopsTheApproachWithTheEndAnimationAndNoBlow) {
  const Moment m = GetParam().moment;
  MakeRunningHero();
  SetGroundAttackRadius(8.0f);
  const Ref<Entity> enemy = MakeEnemy(m == Moment::Waiting ? 2.0f : 40.0f);
  switch (m) {
    case Moment::Walking:
      hero->GoForFinalHit(enemy.Get());
      Frames(20);
      ASSERT_EQ(Body().CurrentStateName(), "Walk");
      break;
    case Moment::Waiting:
      hero->WaitForFinalHit(enemy.Get());
      Frames(20);
      break;
    case Moment::ThrownBack:
      Rb().SetVelocity({-20.0f, 30.0f});
      hero->WaitBeforeGoingForFinalHit(enemy.Get());
      Frames(2);
      break;
  }
  const State before = hero->GetStateId();
  hero->RestartGame();
  EXPECT_EQ(Body().CurrentStateName(), "End");
  Frames(300);
  const float x = hero->GetEntity().Position().x;
  Frames(30);
  EXPECT_EQ(Body().CurrentStateName(), "End");
  EXPECT_NEAR(hero->GetEntity().Position().x, x, 0.05f) << "he would have walked on";
  EXPECT_TRUE(Alive(enemy));
  EXPECT_EQ(hero->GetStateId(), before) << "no approach, no blow";
}
INSTANTIATE_TEST_SUITE_P(, EndOfRunRestartTest, ::testing::ValuesIn(MOMENT_CASES), NameOfCase());

// A projectile that reaches him after the run ended breaks on him and leaves him as he was; the body
// trigger of an end state ignores every other contact.
TEST_F(EndOfRunTest, AProjectileArrivingAfterTheEndBreaksOnHim) {
  MakeRunningHero();
  hero->GameOver();
  Frames(5);
  const Vec3 at = hero->GetEntity().Position();
  const Ref<Entity> rock = engine->CreateEntity("Rock");
  rock->SetTag("Enemy");
  rock->SetLayer(Layers::IndexOf("Enemy"));
  rock->SetPosition(Vec2{at.x + 30.0f, at.y + 14.0f});
  rock->AddComponent<Rigidbody>()->SetGravityScale(0.0f);
  rock->AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f});
  rock->AddComponent<Projectile>()->velocity = 60.0f;
  const Ref<Entity> stranger = MakeTarget("Enemy", {at.x - 2.0f, at.y + 30.0f}, {4.0f, 4.0f});
  stranger->AddComponent<Rigidbody>();
  stranger->AddComponent<EnemyController>();
  for (int i = 0; i < 90 && Alive(rock); ++i) Frames(1);
  EXPECT_FALSE(Alive(rock));
  EXPECT_EQ(Save().killedEnemies, 1);
  EXPECT_EQ(hero->GetStateId(), State::GameOver);
  EXPECT_NEAR(hero->GetEntity().Position().x, at.x, 0.5f);
  Frames(60);
  EXPECT_TRUE(Alive(stranger)) << "an enemy that is no projectile falls on him unharmed";
}

}  // namespace
}  // namespace grondel::testing
