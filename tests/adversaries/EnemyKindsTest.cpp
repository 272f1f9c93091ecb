// The enemy kinds driven against a hero stand-in: when each starts its action, what each answers the
// hero, how each moves with the scrolling ground, and how a hit breaks it once.

#include <functional>
#include <string>

#include "EnemyFixture.h"
#include "adversaries/AttackingEnemyController.h"
#include "adversaries/NemesisController.h"
#include "adversaries/Projectile.h"
#include "adversaries/RunningEnemyController.h"
#include "adversaries/ShielderEnemyController.h"
#include "adversaries/SorcererEnemyController.h"
#include "adversaries/SpearmanEnemyController.h"
#include "adversaries/ThrowingEnemyController.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"

namespace grondel::testing {
namespace {

using EnemyKinds = EnemyFixture;

/// A kind that reacts to the hero at its default distance, and how to read whether it has.
struct Reaction {
  // Also becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* kind;
  // The kind's default distance restated by hand. The makers do not set it on the enemy, so
  // changing a controller's default means changing its row too.
  float distance;
  // Takes the fixture as an argument because the table is built before any test, and so any
  // engine, exists.
  std::function<EnemyController&(EnemyFixture&)> make;
  // Casts statically to the row's own kind, so it may be given only an enemy made by the same row.
  std::function<bool(EnemyController&)> started;
};

// The parameter is an index into REACTIONS, from which both the row and the test name are looked
// up.
class EnemyReactions : public EnemyFixture, public ::testing::WithParamInterface<int> {};

// A new kind needs only a row here, since the number of tests follows the table's size.
const Reaction REACTIONS[] = {
    {"Attacking", 20.0f, [](EnemyFixture& f) -> EnemyController& { return f.Enemy<AttackingEnemyController>(); },
     [](EnemyController& e) { return static_cast<AttackingEnemyController&>(e).GetState() == AttackingEnemyController::State::Attacking; }},
    {"Running", 90.0f, [](EnemyFixture& f) -> EnemyController& { return f.Enemy<RunningEnemyController>(); },
     [](EnemyController& e) { return static_cast<RunningEnemyController&>(e).GetState() == RunningEnemyController::State::Running; }},
    {"Throwing", 120.0f, [](EnemyFixture& f) -> EnemyController& { return f.Enemy<ThrowingEnemyController>(); },
     [](EnemyController& e) { return static_cast<ThrowingEnemyController&>(e).HasAttacked(); }},
    {"Sorcerer", 120.0f, [](EnemyFixture& f) -> EnemyController& { return f.Enemy<SorcererEnemyController>(); },
     [](EnemyController& e) { return static_cast<SorcererEnemyController&>(e).IsAttacking(); }},
    {"Nemesis", 60.0f,
     [](EnemyFixture& f) -> EnemyController& {
       auto& n = f.Enemy<NemesisController>();
       // Set before the first frame, because running at the hero's approach is the reaction this
       // row measures.
       n.runWhenClose = true;
       return n;
     },
     [](EnemyController& e) { return static_cast<NemesisController&>(e).GetState() == NemesisController::State::Running; }},
};

// The hero is near when the squared 3D distance is strictly below the square of the kind's distance.
TEST_P(EnemyReactions, StartsOnlyWhenTheHeroIsStrictlyInsideItsDistanceInThreeDimensions) {
  const Reaction& r = REACTIONS[GetParam()];
  struct Case {
    const char* what;
    Vec3 offset;
    bool starts;
  };
  // For the attacker, whose limit is 20 squared = 400: 20 gives 400 and does not start, 19 gives
  // 361 and does, 19 with a depth of 10 gives 461 and does not, 19.5 above gives 380.25 and does.
  // The depth case works only for distances of about 8 or more; at 7 it would give 48.25, still
  // inside 49.
  const Case cases[] = {
      {"exactly at the distance", {-r.distance, 0.0f, 0.0f}, false},
      {"one unit inside", {-(r.distance - 1.0f), 0.0f, 0.0f}, true},
      {"inside in x, but a depth apart puts it outside", {-(r.distance - 1.0f), 0.0f, r.distance * 0.5f}, false},
      {"above, inside", {0.0f, r.distance - 0.5f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(r.kind) + ": " + c.what);
    // A new enemy for each case, because an action once started would carry over into the next
    // one.
    EnemyController& enemy = r.make(*this);
    Entity& hero = Hero(enemy.GetEntity().Position() + c.offset);
    // Zero-length frames let the enemy look for the hero without anything moving. A normal step
    // would scroll it by 72 x 0.02 = 1.44 units, more than the one unit that separates the first
    // two cases.
    Frames(2, 0.0f);
    EXPECT_EQ(r.started(enemy), c.starts);
    engine_.Destroy(&hero);
    engine_.Destroy(&enemy.GetEntity());
    // Lets the engine process both removals, so the next case does not meet this case's hero.
    Frames(1, 0.0f);
  }
}

// The range excludes its end, so five rows give the indices 0 to 4.
INSTANTIATE_TEST_SUITE_P(EveryKind, EnemyReactions, ::testing::Range(0, static_cast<int>(std::size(REACTIONS))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(REACTIONS[info.param].kind); });

// What each kind answers the hero's questions, against the table of the kinds.
TEST_F(EnemyKinds, AnswerTheHerosQuestionsAsTheirKindSays) {
  // The order of the fields matters, since the expectations below fill them by position.
  struct Answers {
    bool ground, air, collision, projectile, final;
    WeaponTriggerWeakness weakness;
  };
  auto ask = [](EnemyController& e) {
    return Answers{e.CanBeAttackedFromGround(), e.CanBeAttackedFromAir(), e.CanBeDestroyedOnCollision(), e.IsProjectile(),
                   e.IsFinalEnemy(), e.GetWeaponTriggerWeakness()};
  };
  // Compares field by field, so a failure shows which question was answered wrongly and the trace
  // shows for which kind.
  auto expect = [&](const char* what, EnemyController& e, Answers want) {
    SCOPED_TRACE(what);
    const Answers got = ask(e);
    EXPECT_EQ(got.ground, want.ground);
    EXPECT_EQ(got.air, want.air);
    EXPECT_EQ(got.collision, want.collision);
    EXPECT_EQ(got.projectile, want.projectile);
    EXPECT_EQ(got.final, want.final);
    EXPECT_EQ(got.weakness, want.weakness);
  };
  using W = WeaponTriggerWeakness;
  expect("attacking", Enemy<AttackingEnemyController>(), {true, true, true, false, false, W::None});
  expect("running", Enemy<RunningEnemyController>(), {true, true, true, false, false, W::None});
  expect("spearman", Enemy<SpearmanEnemyController>(), {true, true, true, false, false, W::None});
  expect("throwing", Enemy<ThrowingEnemyController>(), {true, true, true, false, false, W::None});
  expect("projectile", Enemy<Projectile>(), {true, true, true, true, false, W::None});
  auto& sorcerer = Enemy<SorcererEnemyController>();
  expect("sorcerer weak to the jump attack", sorcerer, {true, true, true, false, false, W::JumpAttack});
  // Changed on the same living enemy: the answer must follow the flag at the moment of asking.
  sorcerer.vulnerableToJumpAttack = false;
  expect("sorcerer without weakness", sorcerer, {true, true, true, false, false, W::None});
  auto& nemesis = Enemy<NemesisController>();
  expect("nemesis of the menu", nemesis, {true, true, true, false, false, W::None});
  nemesis.finalEnemy = true;
  expect("final nemesis", nemesis, {true, true, true, false, true, W::None});

  auto& shielder = Enemy<ShielderEnemyController>();
  expect("shielder, shield up", shielder, {false, true, false, false, false, W::None});
  // Surviving a collision is what starts the lowering; no hero is needed for it.
  shielder.OnSurvivedCollision();
  Frames(20);  // 0.4 s: the shield is still up
  expect("shielder, lowering", shielder, {false, true, false, false, false, W::None});
  // 26 frames of 0.02 s make 0.52 s, so the shield must come down between 0.4 and 0.52 s after the
  // collision. Only the answer about attacks from the ground changes.
  Frames(6);
  expect("shielder, shield down", shielder, {true, true, false, false, false, W::None});
}

TEST_F(EnemyKinds, MoveWithTheGroundAndTheirOwnSpeedInEachState) {
  // The enemies stand 100 units apart in height, so their bodies do not touch, and the hero placed
  // later is near the runner alone.
  auto& attacker = Enemy<AttackingEnemyController>({300, 0, 0});
  auto& runner = Enemy<RunningEnemyController>({300, 100, 0});
  auto& spearman = Enemy<SpearmanEnemyController>({300, 200, 0});
  auto& projectile = Enemy<Projectile>({300, 300, 0});
  projectile.angularVelocity = 90.0f;
  // The fixture freezes rotation on every enemy, which would hold the spin at zero.
  projectile.GetComponent<Rigidbody>()->freezeRotation = false;
  auto& sorcerer = Enemy<SorcererEnemyController>({300, 400, 0});
  Frames(3);
  EXPECT_NEAR(attacker.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED, 1e-3);
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED, 1e-3);
  // The projectile's own 50 adds to the scroll: -72 - 50 = -122.
  EXPECT_NEAR(projectile.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED - 50.0f, 1e-3);
  EXPECT_NEAR(projectile.GetComponent<Rigidbody>()->AngularVelocity(), 90.0f, 0.5f) << "less the body's own damping";

  // 60 units away is inside the runner's 90. The attacker, 100 lower, is about 117 away, far
  // outside its 20.
  Hero(runner.GetEntity().Position() - Vec3{60, 0, 0});
  Frames(3);
  EXPECT_EQ(runner.GetState(), RunningEnemyController::State::Running);
  EXPECT_LT(runner.GetEntity().LocalScale().x, 0.0f) << "it turns about";
  // Its own 30 to the right is less than the scroll, so it still drifts left at 30 - 72 = -42.
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->Velocity().x, 30.0f - WORLD_SPEED, 1e-3);

  // After its weapon has struck, a spearman or a sorcerer stands still while the world scrolls on.
  spearman.OnWeaponTrigger();
  // Called directly in place of a real weapon contact, so no hero has to be struck.
  sorcerer.OnWeaponTrigger();
  // Taken after the strike. Moving with the ground for the next 10 frames would shift it by 14.4
  // units, far beyond the tolerance.
  const float x = spearman.GetEntity().Position().x;
  Frames(10);
  EXPECT_FALSE(spearman.CanMove());
  EXPECT_FALSE(sorcerer.CanMove());
  EXPECT_EQ(spearman.GetComponent<Rigidbody>()->Velocity().x, 0.0f);
  EXPECT_EQ(sorcerer.GetComponent<Rigidbody>()->Velocity().x, 0.0f);
  EXPECT_NEAR(spearman.GetEntity().Position().x, x, 1e-3);
}

TEST_F(EnemyKinds, ARunnerThatTouchesATrapIsHeldThereAndNeverRuns) {
  // Starts on top of the trap, so they overlap from the first step. Three frames of scrolling move
  // it 4.32 units, while the two boxes overlap up to 15 apart.
  auto& runner = Enemy<RunningEnemyController>({100, 0, 0});
  Entity* trap = engine_.CreateEntity("Trap");
  trap->SetTag("Trap");
  trap->SetPosition(Vec3{100, 0, 0});
  auto* volume = trap->AddComponent<BoxCollider>();
  volume->size = {18, 40};
  volume->isTrigger = true;
  Frames(3);
  EXPECT_EQ(runner.GetState(), RunningEnemyController::State::Trapped);
  // 60 units above is within the 90 that would set a free runner going, so only the trap can be
  // holding it.
  Hero({100, 60, 0});
  Frames(5);
  EXPECT_EQ(runner.GetState(), RunningEnemyController::State::Trapped);
  EXPECT_GT(runner.GetEntity().LocalScale().x, 0.0f) << "a trapped runner does not turn";
  // Being trapped stops its own running, not the scroll: it moves with the ground like the trap it
  // stands for.
  EXPECT_NEAR(runner.GetComponent<Rigidbody>()->Velocity().x, -WORLD_SPEED, 1e-3);
}

TEST_F(EnemyKinds, AThrowerThrowsOnceAndNamesItselfTheThrower) {
  // Must come before the template is written and looked up, because it supplies the data folder.
  // The lookup goes by the file's name, TestRock, not by the entity name inside it.
  TempDataRoot data;
  data.Write("templates/TestRock.json",
             R"({"name": "Rock", "tag": "Enemy", "components": [{"Rigidbody": {"gravityScale": 0}}, {"CircleCollider": {"radius": 2}}, {"Projectile": {}}]})");
  auto& thrower = Enemy<ThrowingEnemyController>({50, 0, 0});
  // Points at the library's own template, which must stay loaded for as long as the thrower may
  // throw.
  thrower.projectilePrefab = &TemplateLibrary::Get("TestRock");
  Hero({-40, 0, 0});
  // 0.6 s with the hero 90 units away at the start, inside the thrower's 120.
  Frames(30);
  int rocks = 0;
  // Only root entities are searched, so the rock must be spawned free of the thrower and not as
  // its child.
  for (Entity* root : engine_.Roots()) {
    if (auto* p = root->GetComponent<Projectile>()) {
      ++rocks;
      EXPECT_EQ(p->GetProjectileParent(), &thrower.GetEntity());
    }
  }
  EXPECT_TRUE(thrower.HasAttacked());
  EXPECT_EQ(rocks, 1) << "one throw, though the hero stays in range";
}

TEST_F(EnemyKinds, ASorcerersSpellStaysUntilItHasStruckThenGoesOut) {
  TempDataRoot data;
  data.Write("templates/TestSpell.json",
             R"({"name": "Spell", "components": [{"ParticleSystem": {"main": {"looping": true, "playOnAwake": true}, "emission": {"rateOverTime": 30}}}]})");
  auto& sorcerer = Enemy<SorcererEnemyController>({50, 0, 0});
  Entity* slot = engine_.CreateEntity("Slot", &sorcerer.GetEntity());
  slot->SetLocalPosition({-20, 0, 0});
  Entity* spell = engine_.CreateEntity("Spell", &sorcerer.GetEntity());
  auto* trigger = spell->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  // The slot, trigger and prefab are wired before the first frame, because the effect is created
  // as soon as the sorcerer sees the hero, here 90 units away.
  sorcerer.attackFxSlot = Ref<Entity>(slot);
  sorcerer.weaponTrigger = Ref<Collider>(trigger);
  sorcerer.attackFxPrefab = &TemplateLibrary::Get("TestSpell");
  Hero({-40, 0, 0});
  Frames(2);
  Entity* fx = sorcerer.GetAttackFx();
  ASSERT_NE(fx, nullptr);
  // Parented to the slot, the effect moves along with the sorcerer.
  EXPECT_EQ(fx->Parent(), slot);
  EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->IsPlaying());
  // No frame follows, so the strike itself must stop the effect and switch off the trigger at
  // once. The effect entity is still alive to be asked.
  sorcerer.OnWeaponTrigger();
  EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->IsPlaying());
  EXPECT_FALSE(trigger->IsEnabled());
}

// The hero's weapon reports every physics step and his body on entry: two reports of one enemy in one
// step are common, and the enemy must be paid, counted and broken once.
TEST_F(EnemyKinds, AHitCountsOneKillAndBreaksTheEnemyOnceEvenWhenReportedTwice) {
  // Both kinds of hit must keep the same rule, so each is tried on an enemy of its own.
  for (const bool staticHit : {false, true}) {
    SCOPED_TRACE(staticHit ? "static" : "dynamic");
    auto& enemy = Enemy<AttackingEnemyController>({40, 0, 0});
    // Read anew on each pass, because the first pass leaves the kill count higher and may leave
    // the debris pool smaller.
    const int kills = Kills();
    const int pooled = Destructor::PooledCount();
    auto hit = [&] { staticHit ? enemy.TakeStaticHit({0, 0}, 72) : enemy.TakeDynamicHit({0, 0}, 72); };
    hit();
    EXPECT_TRUE(enemy.IsDestroyed());
    EXPECT_FALSE(enemy.GetComponent<BoxCollider>()->IsEnabled()) << "nothing reports it again";
    // Pieces in use are measured by how far the pool shrinks: from 50 to 42 would mean 8. The
    // second hit must leave this number unchanged.
    const int pieces = pooled - Destructor::PooledCount();
    EXPECT_GT(pieces, 0);
    // No frame has passed since the first hit, so the enemy still exists and must itself ignore
    // the repeat.
    hit();
    EXPECT_EQ(Kills(), kills + 1);
    EXPECT_EQ(pooled - Destructor::PooledCount(), pieces);
    // Taken before the frame that removes the enemy. Afterwards the plain reference no longer
    // points at a living object, and only this handle can be asked.
    const Ref<Entity> gone(&enemy.GetEntity());
    Frames(1);
    EXPECT_FALSE(gone.IsAlive());
  }
}

TEST_F(EnemyKinds, AnAttackerGoesBackToIdleWhenTheRunIsOverButOnlyIfItAttacked) {
  // 10 units from the hero is inside the attacker's 20, and 500 is far outside, so only this one
  // starts an attack.
  auto& attacking = Enemy<AttackingEnemyController>({10, 0, 0});
  auto& idle = Enemy<AttackingEnemyController>({500, 0, 0});
  Hero({0, 0, 0});
  Frames(2);
  ASSERT_EQ(attacking.GetState(), AttackingEnemyController::State::Attacking);
  // Ends the run by calling the controller directly; the frames after it give both enemies time to
  // respond.
  controller_->OnGameOver(false);
  Frames(2);
  EXPECT_EQ(attacking.GetState(), AttackingEnemyController::State::GameOver);
  EXPECT_EQ(idle.GetState(), AttackingEnemyController::State::Idle);
}

}  // namespace
}  // namespace grondel::testing
