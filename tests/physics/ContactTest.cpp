/*
 * Moves entities through the physics world and compares the lines their ContactRecorder components
 * log (enter, stay, exit or hit, then the other entity's name) with the expected sequence. A test
 * builds its entities, advances with Step and reads the logs; Take also empties a log, so the next
 * comparison covers only later events, while reading log directly leaves it as it is. Tests that
 * loop over cases reuse one world, so each pass destroys its entities and steps once more before
 * the next begins.
 */
#include <algorithm>

#include "physics/PhysicsFixture.h"

namespace grondel::testing {
namespace {

using BodyType = Rigidbody::BodyType;

class ContactTest : public PhysicsTest {
 public:
  // A static trigger zone at the origin, and a dynamic circle that waits to the left of it.
  void SetUpZoneAndMover() {
    zone = Make("Zone", {0, 0});
    AddBox(zone, {4, 4}, true);
    zoneLog = Record(zone);
    // The zone's left edge is at x = -2 and the circle's right edge at -9, so the pair starts well
    // apart.
    mover = Make("Mover", {-10, 0});
    moverBody = AddBody(mover);
    moverCollider = AddCircle(mover, 1);
    moverLog = Record(mover);
  }

  // Set anew by SetUpZoneAndMover for each case and null before the first. The case table is built
  // earlier, so its lambdas must read these through the fixture instead of capturing a pointer.
  Entity* zone = nullptr;
  Entity* mover = nullptr;
  Rigidbody* moverBody = nullptr;
  CircleCollider* moverCollider = nullptr;
  ContactRecorder* zoneLog = nullptr;
  ContactRecorder* moverLog = nullptr;
};

struct EndCase {
  const char* name;
  std::function<void(ContactTest&)> end;
  bool needsStep;                             // the exit comes with the next physics step, not at once
  bool moverSeesExit;                         // the mover's own components are still there to hear it
  std::function<void(ContactTest&)> restore;  // brings the overlap back, when the case allows it
  bool stayFirst = false;  // the ending frame's physics step still saw the overlap
};

TEST_F(ContactTest, TriggerEntersOnceStaysEachStepAndExitsHoweverTheOverlapEnds) {
  const std::vector<EndCase> cases = {
      {"separation", [](ContactTest& t) { t.mover->SetPosition(Vec2(10, 0)); }, true, true,
       [](ContactTest& t) { t.mover->SetPosition(Vec2(0, 0)); }},
      {"collider disabled", [](ContactTest& t) { t.moverCollider->SetEnabled(false); }, false, true,
       [](ContactTest& t) { t.moverCollider->SetEnabled(true); }},
      {"entity deactivated", [](ContactTest& t) { t.mover->SetActive(false); }, false, true,
       [](ContactTest& t) { t.mover->SetActive(true); }},
      {"body out of simulation", [](ContactTest& t) { t.moverBody->SetSimulated(false); }, false, true,
       [](ContactTest& t) { t.moverBody->SetSimulated(true); }},
      {"simulated field written", [](ContactTest& t) { t.moverBody->simulated = false; }, true, true,
       [](ContactTest& t) { t.moverBody->simulated = true; }},
      {"entity destroyed", [](ContactTest& t) { t.engine.Destroy(t.mover); }, true, false, nullptr},
      {"entity destroyed in a frame step",
       [](ContactTest& t) {
         // The hook stays installed for later frames, so done limits it to one destruction; after
         // that t.mover no longer points to a live entity.
         t.zoneLog->onFrame = [&t, done = false]() mutable {
           if (!done) t.engine.Destroy(t.mover);
           done = true;
         };
       },
       true, false, nullptr, true},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpZoneAndMover();
    zoneLog->onFrame = nullptr;
    // Tells at the end of the pass whether the mover still exists. The raw pointer cannot, and
    // some cases have destroyed the entity by then.
    const Ref<Entity> moverRef(mover);
    Step();
    EXPECT_EQ(zoneLog->Take(), Lines{});

    mover->SetPosition(Vec2(0, 0));  // a transform set by game code moves the body
    Step();
    EXPECT_EQ(zoneLog->Take(), Lines{"enter Mover"});
    EXPECT_EQ(moverLog->Take(), Lines{"enter Zone"});
    for (int i = 0; i < 3; ++i) {
      Step();
      EXPECT_EQ(zoneLog->Take(), Lines{"stay Mover"});
      EXPECT_EQ(moverLog->Take(), Lines{"stay Zone"});
    }

    c.end(*this);
    // Without needsStep the exit is sent from inside the change itself, so the log is compared
    // with no step in between.
    if (c.needsStep) {
      EXPECT_EQ(zoneLog->log, Lines{}) << "nothing before the step";
      Step();
    }
    // With stayFirst, one step gives both lines: physics still finds the overlap and sends the
    // stay, then the frame hook destroys the mover and the exit follows.
    const Lines ending = c.stayFirst ? Lines{"stay Mover", "exit Mover"} : Lines{"exit Mover"};
    EXPECT_EQ(zoneLog->Take(), ending);
    if (c.moverSeesExit) {
      EXPECT_EQ(moverLog->Take(), Lines{"exit Zone"});
    }
    Step(2);
    EXPECT_EQ(zoneLog->Take(), Lines{}) << "no stay after the exit";

    // A std::function made from nullptr is empty and tests false, so the destroying cases skip
    // this. For the others the overlap counts as new and starts with an enter, not a stay.
    if (c.restore) {
      c.restore(*this);
      Step();
      EXPECT_EQ(zoneLog->Take(), Lines{"enter Mover"});
    }
    engine.Destroy(zone);
    if (moverRef) engine.Destroy(moverRef.Get());
    Step();
    EXPECT_EQ(world.TriggerPairCount(), 0);
  }
}

struct PairCase {
  const char* name;
  BodyType moverType;
  bool moverTrigger;
  bool zoneTrigger;
  bool expectContact;
};

TEST_F(ContactTest, TriggersSeeTriggersAndKinematicBodiesSeeStaticTriggers) {
  // Silence is expected only from the last pair, where neither side is a trigger and no body is
  // dynamic.
  const std::vector<PairCase> cases = {
      {"dynamic trigger, static trigger", BodyType::Dynamic, true, true, true},
      {"dynamic solid, static trigger", BodyType::Dynamic, false, true, true},
      {"kinematic trigger, static trigger", BodyType::Kinematic, true, true, true},
      {"kinematic solid, static trigger", BodyType::Kinematic, false, true, true},
      {"kinematic trigger, static solid", BodyType::Kinematic, true, false, true},
      {"kinematic solid, static solid", BodyType::Kinematic, false, false, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* zoneEntity = Make("Zone", {0, 0});
    AddBox(zoneEntity, {4, 4}, c.zoneTrigger);
    ContactRecorder* log = Record(zoneEntity);
    Entity* moving = Make("Mover", {-10, 0});
    Rigidbody* rb = AddBody(moving, c.moverType);
    AddBox(moving, {2, 2}, c.moverTrigger);
    rb->SetVelocity({100, 0});  // 2 units a step: overlapping at x = -2, 0 and 2
    Lines seen;
    for (int i = 0; i < 9; ++i) {
      Step();
      for (auto& s : log->Take()) seen.push_back(s);
    }
    // The half widths add up to 3, so the boxes overlap while the mover's centre is within 3 of
    // the origin. Nine steps take it from -10 to 8: enter at -2, stay at 0 and 2, exit at 4.
    const Lines expected = c.expectContact ? Lines{"enter Mover", "stay Mover", "stay Mover", "exit Mover"} : Lines{};
    EXPECT_EQ(seen, expected);
    engine.Destroy(zoneEntity);
    engine.Destroy(moving);
    Step();
  }
}

TEST_F(ContactTest, CollisionEnterReachesBothSidesOnceWithNormalsAwayFromTheOther) {
  world.SetGravity({0, -300});
  // The ground's top lies at y = 0. The crate's underside starts at 8, and at rest its centre is
  // at 2.
  Entity* ground = Make("Ground", {0, -5});
  AddBox(ground, {100, 10});
  ContactRecorder* groundLog = Record(ground);
  Entity* crate = Make("Crate", {0, 10});
  AddBody(crate);
  AddBox(crate, {4, 4});
  ContactRecorder* crateLog = Record(crate);
  // Long enough to land and then lie still for many steps, so the single hit line shows that a
  // lasting contact is not reported again.
  Step(60);

  EXPECT_EQ(crateLog->log, Lines{"hit Ground"});
  EXPECT_EQ(groundLog->log, Lines{"hit Crate"});
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  const Collision& c = crateLog->collisions[0];
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(groundLog->collisions[0].normal.y, -1.0f, 1e-4f);
  // A fall of 8 units under gravity 300 ends at about sqrt(2 * 300 * 8) = 69. The sign is positive
  // because the velocity is the ground's as seen from the crate.
  EXPECT_GT(c.relativeVelocity.y, 50.0f) << "the ground comes up at the falling crate";
  EXPECT_GE(c.pointCount, 1);
  EXPECT_NEAR(c.points[0].y, 0.0f, 0.2f);
  // In the record the crate receives, otherCollider is the crate's own box, not the ground's.
  EXPECT_EQ(c.otherCollider, crate->GetComponent<BoxCollider>());
  // The crate rests on the ground, and its entity shows where.
  EXPECT_NEAR(crate->Position().y, 2.0f, 0.2f);
}

TEST_F(ContactTest, LayersFilterContactsAndALayerChangeReachesTheColliders) {
  const int player = Layers::IndexOf("Player");
  const int enemy = Layers::IndexOf("Enemy");
  CollisionMatrix::Set(player, enemy, false);
  Entity* zoneEntity = Make("Zone", {0, 0});
  zoneEntity->SetLayer(enemy);
  AddBox(zoneEntity, {4, 4}, true);
  ContactRecorder* log = Record(zoneEntity);
  // Both shapes sit at the origin from the start and nothing moves later, so every event below
  // comes from a layer or matrix change alone.
  Entity* moving = Make("Mover", {0, 0});
  moving->SetLayer(player);
  AddBody(moving);
  AddCircle(moving, 1);
  Step(2);
  EXPECT_EQ(log->Take(), Lines{}) << "Player and Enemy do not meet";

  moving->SetLayer(0);
  Step();
  EXPECT_EQ(log->Take(), Lines{"enter Mover"});
  moving->SetLayer(player);
  Step();
  EXPECT_EQ(log->Take(), Lines{"exit Mover"});

  // A change of the matrix itself applies to colliders already in the world.
  CollisionMatrix::Set(player, enemy, true);
  Step();
  EXPECT_EQ(log->Take(), Lines{"enter Mover"});
}

TEST_F(ContactTest, ChildTriggerOfACompoundBodyReportsToItsOwnEntity) {
  Entity* hero = Make("Hero", {0, 10});
  Rigidbody* rb = AddBody(hero);
  AddBox(hero, {2, 4});
  ContactRecorder* heroLog = Record(hero);
  Entity* weapon = Make("Weapon", {3, 10}, hero);
  CircleCollider* blade = AddCircle(weapon, 1, true);
  ContactRecorder* weaponLog = Record(weapon);
  // The target spans x from 2.5 to 3.5, under the blade but clear of the hero's box, which ends at
  // x = 1. Only the weapon can touch it.
  Entity* target = Make("Target", {3, 0});
  AddBox(target, {1, 1});

  EXPECT_EQ(blade->AttachedRigidbody(), rb);
  world.SetGravity({0, -300});
  Step(16);  // the body falls and carries the weapon down through the target

  EXPECT_FALSE(weaponLog->log.empty());
  EXPECT_EQ(weaponLog->log.front(), "enter Target");
  EXPECT_EQ(heroLog->log, Lines{}) << "the body's own entity hears nothing of its child's trigger";
  EXPECT_NEAR(weapon->Position().y - hero->Position().y, 0.0f, 1e-3f) << "the child moves with the body";
}

TEST_F(ContactTest, ATriggerResizedAtRunTimeKeepsItsOverlapsAndFindsNewOnes) {
  // The hero's weapon circle grows every frame during a fury: what it already covers stays inside.
  Entity* hero = Make("Hero", {0, 0});
  AddBody(hero);
  AddBox(hero, {2, 4});
  Entity* weapon = Make("Weapon", {0, 0}, hero);
  CircleCollider* ring = AddCircle(weapon, 3, true);
  ContactRecorder* ringLog = Record(weapon);
  // Near begins at x = 3 and Far at x = 8. Radius 3 just touches Near, 5 still misses Far, 8.5
  // reaches both and 1 reaches neither. The hero's own box lies inside the ring too but is not
  // logged.
  Entity* near = Make("Near", {4, 0});
  AddBox(near, {2, 2});
  Entity* far = Make("Far", {9, 0});
  AddBox(far, {2, 2});
  Step();
  EXPECT_EQ(ringLog->Take(), Lines{"enter Near"});

  ring->SetRadius(5.0f);
  Step();
  EXPECT_EQ(ringLog->Take(), Lines{"stay Near"});
  ring->radius = 8.5f;  // written directly, as game code may
  Step();
  EXPECT_EQ(ringLog->Take(), (Lines{"enter Far", "stay Near"}));
  ring->SetRadius(1.0f);
  Step();
  Lines ends = ringLog->Take();
  // Both exits fall in the same step; sorting keeps the test independent of their order.
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(ends, (Lines{"exit Far", "exit Near"}));
}

TEST_F(ContactTest, HooksMayStopSimulatingCreateAndDestroyBodies) {
  world.SetGravity({0, -300});
  Entity* ground = Make("Ground", {0, -5});
  AddBox(ground, {100, 10});
  // Spans -100 to 100 on both axes, so it covers the piece but not the junk or the spawned body at
  // x = 500, which stay out of its log.
  Entity* cleaner = Make("Cleaner", {0, 0});
  AddBox(cleaner, {200, 200}, true);
  ContactRecorder* cleanerLog = Record(cleaner);

  // A piece that stops being simulated on its first collision, like landed debris; its hook also makes a
  // new body and destroys another entity.
  Entity* piece = Make("Piece", {0, 3});
  Rigidbody* pieceBody = AddBody(piece);
  AddBox(piece, {1, 1});
  ContactRecorder* pieceLog = Record(piece);
  Entity* junk = Make("Junk", {500, 0});
  AddBody(junk, Rigidbody::BodyType::Kinematic);
  AddCircle(junk, 2);
  Entity* spawned = nullptr;
  // Runs while the step is delivering its contacts, so the world has to cope with bodies being
  // removed and added at that moment.
  pieceLog->onHit = [&](const Collision&) {
    pieceBody->SetSimulated(false);
    spawned = Make("Spawned", {500, 30});
    AddBody(spawned);
    AddBox(spawned, {1, 1});
    engine.Destroy(junk);
  };
  Step(30);

  Lines withoutStays;
  for (const auto& s : pieceLog->log) {
    // The number of stays depends on how many steps the fall takes, so lines that begin with stay
    // are dropped and only the order of the rest is compared.
    if (s.rfind("stay", 0) != 0) withoutStays.push_back(s);
  }
  EXPECT_EQ(withoutStays, (Lines{"enter Cleaner", "hit Ground", "exit Cleaner"}));
  EXPECT_EQ(cleanerLog->log.back(), "exit Piece") << "leaving simulation counts as leaving the volume";
  EXPECT_FALSE(piece->GetComponent<BoxCollider>()->IsInWorld());
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(spawned->Position().y, 30.0f) << "a body made in a hook falls with the others";
  EXPECT_EQ(engine.Find("Junk"), nullptr);
}

}  // namespace
}  // namespace grondel::testing
