// The hero's defence in the real scene "Main": what his body and sensors meet during a run, put where the
// physics reports it at the next step (so the contact comes through the real colliders and callbacks),
// and what follows for his lives, the run's state, the target and the coins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adversaries/BonusController.h"
#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "audio/AudioController.h"
#include "game/MainSceneFixture.h"
#include "hero/GrondelController.h"
#include "hero/states/RunningState.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "progress/EnvironmentType.h"
#include "progress/GameData.h"
#include "support/CaseName.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

using State = GrondelController::State;
using AttackState = GrondelController::AttackState;

/// An enemy whose answers to the hero's questions are set by the test; it counts what it is told.
class ProbeEnemy : public EnemyController {
  GRONDEL_COMPONENT(ProbeEnemy)
 public:
  bool destroyable = true;
  bool attackableFromGround = true;
  bool finalEnemy = false;
  bool projectile = false;
  Ref<Entity> thrower;
  WeaponTriggerWeakness weakness = WeaponTriggerWeakness::None;
  int survivedCollisions = 0;
  int weaponTriggers = 0;

  bool CanBeAttackedFromGround() override { return attackableFromGround; }
  bool CanBeDestroyedOnCollision() override { return destroyable; }
  void OnSurvivedCollision() override { ++survivedCollisions; }
  bool IsFinalEnemy() override { return finalEnemy; }
  bool IsProjectile() override { return projectile; }
  Entity* GetProjectileParent() override { return thrower.Get(); }
  WeaponTriggerWeakness GetWeaponTriggerWeakness() override { return weakness; }
  void OnWeaponTrigger() override { ++weaponTriggers; }
};
void ProbeEnemy::Describe(TypeBuilder<ProbeEnemy>& t) { t.Base<EnemyController>(); }

constexpr int ENEMY_COINS = 7;
constexpr int OBSTACLE_COINS = 11;

class DefenceTest : public MainSceneTest {
 protected:
  /// Play, then the run starts at once (the intro's rock is not waited for), with this many spare lives.
  void StartRun(int livesLevel, bool godMode = false) {
    SaveData& save = GameState::instance->saveData;
    save.livesLevel = livesLevel;
    Hero().godMode = godMode;
    Hero().UpdateStats();
    Game().playButton->Click();
    Game().StartRun();
    Frames(2);
    ASSERT_EQ(Hero().GetStateId(), State::Running);
  }

  GrondelController& Hero() const { return *GrondelController::instance; }
  RunningState& Running() const { return Hero().GetRunningState(); }
  Vec3 GrondelAt() const { return Hero().GetEntity().Position(); }
  int Coins() const { return GameState::instance->saveData.coins; }

  /// A solid, unmoving box of 10 x 20 tagged "Enemy" whose left face is just inside the hero's body
  /// trigger and clear of his solid body, so that the body trigger is what meets it.
  ProbeEnemy* MakeEnemy() {
    Entity* e = engine.CreateEntity("Probe Enemy");
    e->SetTag("Enemy");
    e->SetLayer(Layers::IndexOf("Enemy"));
    e->SetPosition(Vec2{GrondelAt().x + 5.2f + 5.0f, GrondelAt().y + 12.0f});
    e->AddComponent<BoxCollider>()->SetSize({10.0f, 20.0f});
    auto* probe = e->AddComponent<ProbeEnemy>();
    probe->coins = ENEMY_COINS;
    return probe;
  }
  /// An enemy standing 40 to the right whose weapon, a trigger child tagged "Enemy", lies over the hero.
  ProbeEnemy* MakeWeaponEnemy(const char* name = "Probe Spearman") {
    Entity* e = engine.CreateEntity(name);
    e->SetTag("Enemy");
    e->SetLayer(Layers::IndexOf("Enemy"));
    e->SetPosition(Vec2{GrondelAt().x + 40.0f, GrondelAt().y + 12.0f});
    e->AddComponent<BoxCollider>()->SetSize({10.0f, 20.0f});
    Entity* weapon = engine.CreateEntity("Weapon", e);
    weapon->SetTag("Enemy");
    weapon->SetLayer(Layers::IndexOf("Enemy"));
    weapon->SetLocalPosition(Vec3{-38.0f, 0.0f, 0.0f});
    auto* blade = weapon->AddComponent<BoxCollider>();
    blade->SetSize({6.0f, 4.0f});
    blade->SetTrigger(true);
    auto* probe = e->AddComponent<ProbeEnemy>();
    probe->coins = ENEMY_COINS;
    return probe;
  }
  ObstacleController* MakeObstacle(bool destructible) {
    Entity* e = engine.CreateEntity("Probe Obstacle");
    e->SetTag("Obstacle");
    e->SetPosition(Vec2{GrondelAt().x + 5.2f + 5.0f, GrondelAt().y + 8.0f});
    e->AddComponent<BoxCollider>()->SetSize({10.0f, 16.0f});
    auto* o = e->AddComponent<ObstacleController>();
    o->destructible = destructible;
    o->coins = OBSTACLE_COINS;
    return o;
  }
  /// A pit tile of the game whose volume holds the hero's lower half.
  Entity* MakeTrap(float dx = 0.0f) {
    return Clone(TemplateLibrary::Get("TrapTile"), Vec3{GrondelAt().x - 9.0f + dx, GrondelAt().y + 20.0f, 0.0f});
  }
  BonusController* MakeBonus(const char* templateName, int value) {
    Entity* e = Clone(TemplateLibrary::Get(templateName), Vec3{GrondelAt().x, GrondelAt().y + 14.0f, 0.0f});
    auto* b = e->GetComponent<BonusController>();
    b->value = value;
    return b;
  }
  void Attack() { Hero().StartAttackMode(AttackState::GroundAttack1, Hero().GetStats().groundAttacksHitCheckRadius[0], 1.0f); }
  std::vector<bool> Icons() const {
    std::vector<bool> shown;
    for (const Ref<Entity>& icon : Hero().livesIcons) shown.push_back(icon && icon->IsActiveSelf());
    return shown;
  }
  AudioSource* Loop2() const { return AudioController::instance->grondelLoop2Channel.Get(); }
};

/// What the hero runs into.
enum class Thing { Enemy, UnstoppableEnemy, ShieldedEnemy, Projectile, Nemesis, Weapon, Obstacle, Sturdy, Pit };
enum class Who { None, Target, Thrower };
struct ContactCase {
  const char* name;
  Thing thing;
  int lives;
  bool immortal, attacking, god;
  State state;
  int livesLost;
  bool broken, paid;
  Who finalHitEnemy;
};
const ContactCase CONTACT_CASES[] = {
    // Enemy bodies.
    {"enemy, attacking", Thing::Enemy, 0, false, true, false, State::Running, 0, true, true, Who::None},
    {"enemy, god mode", Thing::Enemy, 0, false, false, true, State::Running, 0, true, true, Who::None},
    {"enemy, immortal", Thing::Enemy, 0, true, false, false, State::Running, 0, true, true, Who::None},
    {"enemy, a spare life", Thing::Enemy, 1, false, false, false, State::Running, 1, true, false, Who::None},
    {"enemy, no life", Thing::Enemy, 0, false, false, false, State::GameOver, 0, true, false, Who::None},
    {"sturdy enemy a ground attack reaches", Thing::UnstoppableEnemy, 0, false, true, false, State::Running, 0, true, true, Who::None},
    {"shielded enemy, attacking", Thing::ShieldedEnemy, 0, false, true, false, State::WaitingForFinalHit, 0, false, false, Who::Target},
    {"shielded enemy, no life", Thing::ShieldedEnemy, 0, false, false, false, State::WaitingForFinalHit, 0, false, false, Who::Target},
    {"shielded enemy, a spare life", Thing::ShieldedEnemy, 1, false, false, false, State::Running, 1, true, false, Who::None},
    {"projectile, no life", Thing::Projectile, 0, false, false, false, State::GoingForFinalHit, 0, true, false, Who::Thrower},
    {"projectile, a spare life", Thing::Projectile, 1, false, false, false, State::Running, 1, true, false, Who::None},
    {"nemesis, no life", Thing::Nemesis, 0, false, false, false, State::GameOver, 0, true, true, Who::None},
    {"nemesis, a spare life", Thing::Nemesis, 1, false, false, false, State::GameOver, 1, true, true, Who::None},
    {"nemesis, immortal", Thing::Nemesis, 0, true, false, false, State::GameOver, 0, true, true, Who::None},
    // An enemy's weapon: nothing is ever broken by it.
    {"weapon, no life", Thing::Weapon, 0, false, false, false, State::WaitBeforeGoingForFinalHit, 0, false, false, Who::Target},
    {"weapon, a spare life", Thing::Weapon, 1, false, false, false, State::Running, 1, false, false, Who::None},
    {"weapon, immortal", Thing::Weapon, 0, true, false, false, State::Running, 0, false, false, Who::None},
    {"weapon, god mode", Thing::Weapon, 0, false, false, true, State::Running, 0, false, false, Who::None},
    {"weapon, attacking", Thing::Weapon, 0, false, true, false, State::WaitBeforeGoingForFinalHit, 0, false, false, Who::Target},
    // Obstacles: a spent life still pays a destructible one.
    {"obstacle, no life", Thing::Obstacle, 0, false, false, false, State::GameOver, 0, true, false, Who::None},
    {"obstacle, a spare life", Thing::Obstacle, 1, false, false, false, State::Running, 1, true, true, Who::None},
    {"obstacle, immortal", Thing::Obstacle, 0, true, false, false, State::Running, 0, true, true, Who::None},
    {"obstacle, attacking", Thing::Obstacle, 0, false, true, false, State::Running, 0, true, true, Who::None},
    {"sturdy obstacle, a spare life", Thing::Sturdy, 1, false, false, false, State::Running, 1, false, false, Who::None},
    {"sturdy obstacle, immortal", Thing::Sturdy, 0, true, false, false, State::Running, 0, false, false, Who::None},
    {"sturdy obstacle, god mode", Thing::Sturdy, 0, false, false, true, State::Running, 0, true, true, Who::None},
    {"sturdy obstacle, no life", Thing::Sturdy, 0, false, false, false, State::GameOver, 0, true, false, Who::None},
    // Pits.
    {"pit, no life", Thing::Pit, 0, false, false, false, State::GameOver, 0, false, false, Who::None},
    {"pit, a spare life", Thing::Pit, 1, false, false, false, State::Running, 1, false, false, Who::None},
    {"pit, immortal", Thing::Pit, 0, true, false, false, State::Running, 0, false, false, Who::None},
    {"pit, god mode", Thing::Pit, 0, false, false, true, State::Running, 0, false, false, Who::None},
    {"pit, attacking", Thing::Pit, 0, false, true, false, State::GameOver, 0, false, false, Who::None},
};

class DefenceContactTest : public DefenceTest, public ::testing::WithParamInterface<ContactCase> {};

// What each kind of contact does, by the hero's situation: smashed through (the target broken and paid),
// a life spent (the target broken without pay, unless it is the nemesis or an obstacle), or the run ended
// in the state that follows.
TEST_P(DefenceContactTest, EachContactSmashesCostsALifeOrEndsTheRun) {
  const ContactCase& c = GetParam();
  StartRun(c.lives, c.god);
  ASSERT_EQ(Running().GetLives(), c.lives);
  if (c.immortal) {
    Hero().GetStats().immortalityDuration = 2.0f;  // the catalogue gives none without the lives skill
    Running().StartImmortality();
  }
  if (c.attacking) Attack();
  const int coins = Coins();

  Ref<Entity> target, thrower;
  switch (c.thing) {
    case Thing::Obstacle:
    case Thing::Sturdy: target = &MakeObstacle(c.thing == Thing::Obstacle)->GetEntity(); break;
    case Thing::Pit: target = MakeTrap(); break;
    case Thing::Weapon: target = &MakeWeaponEnemy()->GetEntity(); break;
    default: {
      ProbeEnemy* e = MakeEnemy();
      e->destroyable = c.thing != Thing::ShieldedEnemy && c.thing != Thing::UnstoppableEnemy;
      e->attackableFromGround = c.thing != Thing::ShieldedEnemy;
      e->finalEnemy = c.thing == Thing::Nemesis;
      e->projectile = c.thing == Thing::Projectile;
      if (e->projectile) {
        thrower = engine.CreateEntity("Thrower");
        thrower->SetPosition(Vec2{GrondelAt().x + 80.0f, GrondelAt().y});
        e->thrower = thrower.Get();
      }
      target = &e->GetEntity();
    }
  }
  Ref<ProbeEnemy> probe = target->GetComponent<ProbeEnemy>();
  Frames(3);  // the contact at the first physics step; a weapon's strike acted on at the frame step after

  EXPECT_EQ(Hero().GetStateId(), c.state);
  EXPECT_EQ(c.lives - Running().GetLives(), c.livesLost);
  if (c.thing != Thing::Pit) {
    EXPECT_EQ(!target || target->IsDestroyRequested(), c.broken);
  }
  EXPECT_EQ(Coins() > coins, c.paid) << Coins() - coins << " coins";
  switch (c.finalHitEnemy) {
    case Who::None: break;
    case Who::Target: EXPECT_EQ(Hero().GetFinalHitEnemy(), target.Get()); break;
    case Who::Thrower: EXPECT_EQ(Hero().GetFinalHitEnemy(), thrower.Get()); break;
  }
  if (probe && c.thing == Thing::ShieldedEnemy) {
    EXPECT_EQ(probe->survivedCollisions, c.state == State::WaitingForFinalHit ? 1 : 0);
  }
  if (probe && c.thing == Thing::Weapon) {
    EXPECT_EQ(probe->weaponTriggers, c.state == State::WaitBeforeGoingForFinalHit ? 1 : 0);
  }
  // The nemesis's end is a victory only where the hero lives on.
  if (c.thing == Thing::Nemesis) {
    EXPECT_EQ(Hero().IsFinalEnemyKilled(), c.lives > 0 || c.immortal);
  }
  if (c.livesLost > 0 && c.state == State::Running) {
    EXPECT_TRUE(Running().IsImmortal());
  }
  // A lost life drops the combo; what it pays after (an obstacle, the nemesis) starts a new one.
  if (c.livesLost > 0 && !c.paid) {
    EXPECT_EQ(Game().GetMultiplier(), 0);
  }
  if (c.thing == Thing::Pit && c.state == State::Running) {
    EXPECT_GT(Hero().GetRigidbody()->Velocity().y, 50.0f) << "he jumps out";
    EXPECT_TRUE(Running().IsImmortal());
  }
  if (c.state == State::GameOver && c.thing != Thing::Nemesis) {
    EXPECT_TRUE(Hero().GetEntity().FindChild("Bubble")->IsActiveSelf()) << "the smash-hit or trap bubble";
  }
}
INSTANTIATE_TEST_SUITE_P(, DefenceContactTest, ::testing::ValuesIn(CONTACT_CASES), NameOfCase());

/// What the hero in a fury runs into.
enum class FuryThing { Enemy, Shielded, Weapon, Sturdy, Pit };
struct FuryContactCase {
  const char* name;
  FuryThing thing;
  bool broken, furyAfter;
};
const FuryContactCase FURY_CONTACT_CASES[] = {
    {"enemy", FuryThing::Enemy, true, true},
    {"shielded enemy", FuryThing::Shielded, true, true},
    {"weapon (its bearer falls to the ring)", FuryThing::Weapon, true, true},
    {"sturdy obstacle", FuryThing::Sturdy, true, true},
    {"pit", FuryThing::Pit, false, false},
};

class DefenceFuryTest : public DefenceTest, public ::testing::WithParamInterface<FuryContactCase> {};

// The fury smashes through whatever it runs into, ignores weapons and jumps out of a pit, which ends it
// with a short, silent immortality; no life is spent.
TEST_P(DefenceFuryTest, TheFuryRunsThroughEverythingAndAPitEndsIt) {
  const FuryContactCase& c = GetParam();
  StartRun(0);
  Queue(InputEvent::KeyDown(Key::B));
  Frames(1);
  Queue(InputEvent::KeyUp(Key::B));
  ASSERT_TRUE(Running().IsFuryOn());
  Ref<Entity> target;
  switch (c.thing) {
    case FuryThing::Enemy: target = &MakeEnemy()->GetEntity(); break;
    case FuryThing::Shielded: {
      ProbeEnemy* e = MakeEnemy();
      e->destroyable = false;
      e->attackableFromGround = false;
      target = &e->GetEntity();
      break;
    }
    case FuryThing::Weapon: target = &MakeWeaponEnemy()->GetEntity(); break;
    case FuryThing::Sturdy: target = &MakeObstacle(false)->GetEntity(); break;
    case FuryThing::Pit: target = MakeTrap(); break;
  }
  Frames(3);
  EXPECT_EQ(Hero().GetStateId(), State::Running);
  if (c.thing != FuryThing::Pit) {
    EXPECT_EQ(!target || target->IsDestroyRequested(), c.broken);
  }
  EXPECT_EQ(Running().IsFuryOn(), c.furyAfter);
  if (c.thing == FuryThing::Pit) {
    EXPECT_GT(Hero().GetRigidbody()->Velocity().y, 50.0f) << "he jumps out";
    EXPECT_TRUE(Running().IsImmortal());
    EXPECT_LE(Running().GetImmortalityProgress(), 0.2f);
    EXPECT_FALSE(Loop2()->IsPlaying()) << "a silent grace";
  }
}
INSTANTIATE_TEST_SUITE_P(, DefenceFuryTest, ::testing::ValuesIn(FURY_CONTACT_CASES), NameOfCase());

// The life icons show the spare lives from the start of the run and go one by one; the lost life blinks
// the hero by 0.2 s slots (alpha 1 in odd slots, 0.3 in even ones) while the immortality sound fades out
// with the time left; at the end he is opaque and the sound stops.
TEST_F(DefenceTest, ALostLifeHidesAnIconAndBlinksTheHeroWhileItsSoundFades) {
  ASSERT_EQ(Hero().livesIcons.size(), 3u) << "as many icons as the lives skill can give";
  StartRun(2);
  EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
  MakeEnemy();
  Frames(2);
  ASSERT_EQ(Running().GetLives(), 1);
  EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
  const float duration = Hero().GetStats().immortalityDuration;
  ASSERT_GT(duration, 1.0f);
  ASSERT_TRUE(Loop2()->IsPlaying());
  const auto* sprite = Hero().GetEntity().GetComponent<SpriteRenderer>();
  // A tint easing meanwhile (the fury's colours) changes his colour, not the blinking.
  Hero().SetGrondelColor(Hero().furyGrondelColor, 1.0f);
  int opaque = 0, faded = 0;
  while (Running().IsImmortal()) {
    Frames(1);
    const float left = Running().GetImmortalityProgress();
    if (left <= 0.0f) break;
    const bool odd = static_cast<int>(left / 0.2f) % 2 == 1;
    EXPECT_FLOAT_EQ(sprite->color.a, odd ? 1.0f : 0.3f) << left;
    EXPECT_NEAR(Loop2()->volume, left / duration, 1e-4f);
    (odd ? opaque : faded) += 1;
  }
  EXPECT_GT(opaque, 20);
  EXPECT_GT(faded, 20);
  EXPECT_FLOAT_EQ(sprite->color.g, Hero().furyGrondelColor.g) << "the tint went on under the blinking";
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
  EXPECT_FLOAT_EQ(Running().GetImmortalityProgress(), -1.0f);
  EXPECT_FALSE(Loop2()->IsPlaying());
}

// A catalogue whose immortality lasts 0 s gives no immortality and no sound, rather than a volume of
// 0 / 0 and a loop that nothing stops.
TEST_F(DefenceTest, AZeroImmortalityDurationGivesNoImmortalityAndNoSound) {
  StartRun(1);
  Hero().GetStats().immortalityDuration = 0.0f;
  MakeEnemy();
  Frames(3);
  EXPECT_EQ(Running().GetLives(), 0);
  EXPECT_FALSE(Running().IsImmortal());
  EXPECT_FALSE(Loop2()->IsPlaying());
  EXPECT_FALSE(std::isnan(Loop2()->volume));
  EXPECT_FLOAT_EQ(Hero().GetEntity().GetComponent<SpriteRenderer>()->color.a, 1.0f);
}

// A weapon that stays on the hero costs nothing while he is immortal and another life at the first
// physics step after.
TEST_F(DefenceTest, AWeaponThatStaysCostsAnotherLifeWhenTheImmortalityEnds) {
  StartRun(3);
  MakeWeaponEnemy();
  Frames(2);
  ASSERT_EQ(Running().GetLives(), 2);
  while (Running().IsImmortal()) {
    Frames(1);
    if (Running().IsImmortal()) {
      ASSERT_EQ(Running().GetLives(), 2);
    }
  }
  Frames(2);
  EXPECT_EQ(Running().GetLives(), 1);
  EXPECT_TRUE(Running().IsImmortal());
  EXPECT_EQ(Hero().GetStateId(), State::Running);
}

/// A weapon weak to one of the air attacks, met in a jump attack.
struct WeaknessCase {
  const char* name;
  WeaponTriggerWeakness weakness;
};
const WeaknessCase WEAKNESS_CASES[] = {
    {"weak to the jump attack", WeaponTriggerWeakness::JumpAttack},
    {"weak to the double-jump attack", WeaponTriggerWeakness::DoubleJumpAttack},
};

class DefenceWeaknessTest : public DefenceTest, public ::testing::WithParamInterface<WeaknessCase> {};

// A jump attack passes through a weapon weak to it; a weapon weak only to the double-jump attack still
// strikes him.
TEST_P(DefenceWeaknessTest, ADivingJumpAttackPassesThroughAWeaponWeakToIt) {
  const WeaponTriggerWeakness weakness = GetParam().weakness;
  const bool exploited = weakness == WeaponTriggerWeakness::JumpAttack;
  GameState::instance->saveData.jumpLevel = 1;
  StartRun(0);
  Queue(InputEvent::KeyDown(Key::C));
  Frames(1);
  Queue(InputEvent::KeyUp(Key::C));
  for (int i = 0; i < 20 && Hero().IsGrounded(); ++i) Frames(1);
  Frames(8);
  ASSERT_FALSE(Hero().IsGrounded());
  Hero().AfterJumpAttacks(0.0f);  // the dive's flag, without pushing him down before the contact
  ProbeEnemy* enemy = MakeWeaponEnemy();
  enemy->weakness = weakness;
  // The weapon over where he is now.
  enemy->GetEntity().SetPosition(Vec2{GrondelAt().x + 40.0f, GrondelAt().y + 12.0f});
  Frames(3);
  EXPECT_EQ(Hero().GetStateId(), exploited ? State::Running : State::WaitBeforeGoingForFinalHit);
}
INSTANTIATE_TEST_SUITE_P(, DefenceWeaknessTest, ::testing::ValuesIn(WEAKNESS_CASES), NameOfCase());

// While a deadly strike waits for the frame step, other contacts change nothing: a second weapon does
// not replace the enemy that struck, and a body contact in the same step breaks nothing.
TEST_F(DefenceTest, APendingStrikeIgnoresEveryOtherContact) {
  StartRun(0);
  ProbeEnemy* first = MakeWeaponEnemy("First");
  // The physics step reports the first weapon; the frame step has not judged it yet.
  engine.System<PhysicsWorld>().StepPhysics(Time::FIXED_DELTA_TIME);
  ASSERT_TRUE(Running().IsReactingToWeaponTrigger());
  ProbeEnemy* second = MakeWeaponEnemy("Second");
  Collider* secondBlade = second->GetEntity().Children()[0]->GetComponent<Collider>();
  Running().OnSensorEnter(*secondBlade);
  ProbeEnemy* body = MakeEnemy();
  Running().OnBodyTrigger(*body->GetEntity().GetComponent<Collider>());
  Frames(1);
  EXPECT_EQ(Hero().GetStateId(), State::WaitBeforeGoingForFinalHit);
  EXPECT_EQ(Hero().GetFinalHitEnemy(), &first->GetEntity());
  EXPECT_EQ(first->weaponTriggers, 1);
  EXPECT_EQ(second->weaponTriggers, 0);
  EXPECT_FALSE(body->GetEntity().IsDestroyRequested());
}

// Key B pressed in the very frame a deadly strike is judged starts a fury that the strike ends at once:
// the run ends at the world's own speed, without the fury's attack or colours.
TEST_F(DefenceTest, AFuryStartedInTheFrameOfADeadlyStrikeEndsWithIt) {
  StartRun(0);
  MakeWeaponEnemy();
  engine.System<PhysicsWorld>().StepPhysics(Time::FIXED_DELTA_TIME);
  ASSERT_TRUE(Running().IsReactingToWeaponTrigger());
  Queue(InputEvent::KeyDown(Key::B));
  Frames(1);
  Queue(InputEvent::KeyUp(Key::B));
  EXPECT_EQ(Hero().GetStateId(), State::WaitBeforeGoingForFinalHit);
  EXPECT_FALSE(Running().IsFuryOn());
  EXPECT_NE(Hero().GetAttackState(), AttackState::Fury);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(CameraController::instance->furyShake.IsContinuous()) << "no shaking screen";
  EXPECT_EQ(Hero().GetGrondelColor().targetColor, Color::White()) << "no red hero";
}

// An enemy broken before its strike is judged leaves no one to wait for: the run ends with the bubble.
TEST_F(DefenceTest, AStrikeWhoseEnemyIsGoneEndsTheRunAtOnce) {
  StartRun(0);
  ProbeEnemy* enemy = MakeWeaponEnemy();
  engine.System<PhysicsWorld>().StepPhysics(Time::FIXED_DELTA_TIME);
  ASSERT_TRUE(Running().IsReactingToWeaponTrigger());
  engine.Destroy(&enemy->GetEntity());
  Frames(2);
  EXPECT_EQ(Hero().GetStateId(), State::GameOver);
  EXPECT_EQ(Hero().GetFinalHitEnemy(), nullptr);
  EXPECT_TRUE(Hero().GetEntity().FindChild("Bubble")->IsActiveSelf());
}

// Running into the nemesis with no life left pays its coins before it breaks and before the run's end
// writes the save file.
TEST_F(DefenceTest, TheNemesisBrokenByTheFallenHeroIsPaidBeforeTheSave) {
  StartRun(0);
  ProbeEnemy* nemesis = MakeEnemy();
  nemesis->finalEnemy = true;
  const int coins = Coins();
  Frames(3);
  ASSERT_EQ(Hero().GetStateId(), State::GameOver);
  EXPECT_EQ(Coins() - coins, ENEMY_COINS);
  EXPECT_FALSE(Hero().IsFinalEnemyKilled());
  if (Hero().IsCommonGameOverCalled()) {
    EXPECT_NE(SaveText().find("\"coins\":" + std::to_string(Coins()) + ","), std::string::npos) << SaveText();
  }
}

/// A coin bonus's value and what it pays at a bonus multiplier of 1.5.
struct CoinBonusCase {
  const char* name;
  int value, paid;
};
const CoinBonusCase COIN_BONUS_CASES[] = {{"worth 5", 5, 8}, {"worth 3", 3, 4}, {"worth 2", 2, 3}};

class DefenceCoinBonusTest : public DefenceTest, public ::testing::WithParamInterface<CoinBonusCase> {};

// A coin bonus pays its value times the bonus multiplier, rounded half to even, through the combo
// multiplier, once although both of the hero's sensors touch it.
TEST_P(DefenceCoinBonusTest, CoinBonusesPayTheirValueTimesTheMultiplierRoundedHalfToEven) {
  const CoinBonusCase& c = GetParam();
  SaveData& save = GameState::instance->saveData;
  for (save.bonusLevel = 0; save.bonusLevel <= 4; ++save.bonusLevel) {
    Hero().UpdateStats();
    if (Hero().GetStats().bonusCoinsMultiplier == 1.5f) break;
  }
  ASSERT_FLOAT_EQ(Hero().GetStats().bonusCoinsMultiplier, 1.5f) << "a level of the catalogue gives 1.5";
  StartRun(0);
  const int coins = Coins();
  BonusController* bonus = MakeBonus("BonusCoin", c.value);
  Frames(3);
  EXPECT_EQ(Coins() - coins, c.paid);
  EXPECT_EQ(bonus->GetState(), BonusController::State::Disappearing);
  Frames(3);
  EXPECT_EQ(Coins() - coins, c.paid) << "paid once";
}
INSTANTIATE_TEST_SUITE_P(, DefenceCoinBonusTest, ::testing::ValuesIn(COIN_BONUS_CASES), NameOfCase());

// Every environment of the catalogue has the sound of its pits: the marsh's splashes, the burning lands'
// hiss, the others' fall.
TEST_F(DefenceTest, EveryEnvironmentHasThePitSoundOfItsGround) {
  const std::vector<EnvironmentType>& environments = GameData::instance->environments;
  ASSERT_FALSE(environments.empty());
  std::vector<std::string> names;
  for (const EnvironmentType& environment : environments) {
    ASSERT_NE(environment.trapSfx, nullptr);
    names.push_back(environment.trapSfx->Name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Trap", "Trap", "Trap", "Trap", "Trap", "TrapSplash", "Trap", "TrapSizzle",
                                             "TrapSizzle", "Trap"}));
}

/// How the hero's overlap with the pits ends.
enum class TrapEnd { JumpOut, Recycled, ColliderOff, Destroyed };
struct TrapEndCase {
  const char* name;
  TrapEnd end;
};
const TrapEndCase TRAP_END_CASES[] = {
    {"jumps out", TrapEnd::JumpOut},
    {"recycled", TrapEnd::Recycled},
    {"collider off", TrapEnd::ColliderOff},
    {"destroyed", TrapEnd::Destroyed},
};

class DefenceTrapEndTest : public DefenceTest, public ::testing::WithParamInterface<TrapEndCase> {};

// Overlapping pit volumes are judged once; leaving them, however they go (the hero jumps out, the tile is
// recycled into the pool, its collider switched off, the tile destroyed), brings the counter back to 0,
// so that the next pit is judged again.
TEST_P(DefenceTrapEndTest, TheTrapCounterComesBackToZeroWhateverEndsTheOverlap) {
  const TrapEnd end = GetParam().end;
  StartRun(0);
  Hero().GetStats().immortalityDuration = 2.0f;
  Running().StartImmortality();  // he survives the first pit
  std::vector<Entity*> pits{MakeTrap(), MakeTrap(4.0f)};
  Frames(1);
  // Both volumes, each heard by both of the hero's own colliders (his body and his sensor).
  ASSERT_GE(Running().GetInTrapCounter(), 2);
  Frames(2);  // the jump's force acts at the next physics step
  EXPECT_GT(Hero().GetRigidbody()->Velocity().y, 50.0f) << "he jumps out";
  ASSERT_GT(Running().GetInTrapCounter(), 0);
  for (Entity* pit : pits) {
    switch (end) {
      case TrapEnd::JumpOut: break;
      case TrapEnd::Recycled: pit->SetActive(false); break;
      case TrapEnd::ColliderOff: pit->GetComponent<Collider>()->SetEnabled(false); break;
      case TrapEnd::Destroyed: engine.Destroy(pit); break;
    }
  }
  for (int i = 0; i < 40 && Running().GetInTrapCounter() > 0; ++i) Frames(1);
  EXPECT_EQ(Running().GetInTrapCounter(), 0);
  // Gone before he falls back; then the next pit, with no life and no immortality, ends the run.
  if (end == TrapEnd::JumpOut) {
    for (Entity* pit : pits) engine.Destroy(pit);
  }
  Running().FinishImmortality();
  for (int i = 0; i < 200 && !(Hero().IsGrounded() && !Hero().IsEarlyJumpPhase()); ++i) Frames(1);
  Frames(5);
  ASSERT_EQ(Hero().GetStateId(), State::Running);
  MakeTrap();
  Frames(2);
  EXPECT_EQ(Hero().GetStateId(), State::GameOver);
}
INSTANTIATE_TEST_SUITE_P(, DefenceTrapEndTest, ::testing::ValuesIn(TRAP_END_CASES), NameOfCase());

}  // namespace
}  // namespace grondel::testing
