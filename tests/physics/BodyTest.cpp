#include "physics/PhysicsFixture.h"

namespace grondel::testing {
namespace {

using BodyType = Rigidbody::BodyType;

TEST_F(PhysicsTest, OneStepOfForceChangesVelocityByForceOverMassTimesStep) {
  struct Case {
    float mass;
    Vec2 force;
  };
  for (const Case c : {Case{1.0f, {100.0f, 0.0f}}, Case{4.0f, {100.0f, 0.0f}}, Case{2.5f, {0.0f, -700.0f}}}) {
    SCOPED_TRACE(c.mass);
    Entity* e = Make("Body", {0, 0});
    Rigidbody* rb = AddBody(e);
    AddBox(e, {6, 2});  // the collider's size does not change the body's mass
    rb->SetMass(c.mass);
    rb->AddForce(c.force);
    Step();
    const Vec2 expected = c.force * (Time::FIXED_DELTA_TIME / c.mass);
    EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-3f);
    Step();
    EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-3f) << "the force acted for one step only";
    // An impulse changes the velocity at once by impulse / mass.
    rb->AddForce(c.force, Rigidbody::ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, expected.x + c.force.x / c.mass, 1e-3f);
    engine.Destroy(e);
    Step();
  }
}

TEST_F(PhysicsTest, KinematicBodyMovedToAPositionArrivesInOneStepAndKeepsItsVelocity) {
  Entity* platform = Make("Platform", {0, 0});
  Rigidbody* rb = AddBody(platform, BodyType::Kinematic);
  AddBox(platform, {10, 2});
  rb->SetVelocity({5, 0});
  rb->MovePosition({20, 7});
  Step();
  EXPECT_NEAR(rb->Position().x, 20.0f, 1e-3f);
  EXPECT_NEAR(rb->Position().y, 7.0f, 1e-3f);
  EXPECT_NEAR(platform->Position().x, 20.0f, 1e-3f) << "the entity follows its body";
  EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-4f);
  Step();
  EXPECT_NEAR(rb->Position().x, 20.1f, 1e-3f) << "then it goes on at its own velocity";

  // On the way it pushes a dynamic body that stands in its path.
  Entity* crate = Make("Crate", {40, 7});
  Rigidbody* crateBody = AddBody(crate);
  AddBox(crate, {2, 2});
  rb->SetVelocity({0, 0});
  for (int i = 1; i <= 10; ++i) {
    rb->MovePosition({20.1f + 3.0f * static_cast<float>(i), 7});
    Step();
  }
  EXPECT_GT(crateBody->Position().x, 46.0f);
}

TEST_F(PhysicsTest, TransformsSetByGameCodeMoveBodiesAndStaticColliders) {
  world.SetGravity({0, -300});
  Entity* crate = Make("Crate", {0, 50});
  Rigidbody* rb = AddBody(crate);
  AddBox(crate, {2, 2});
  Step(5);
  crate->SetPosition(Vec2(100, 50));  // a teleport
  Step();
  EXPECT_NEAR(rb->Position().x, 100.0f, 1e-3f);
  EXPECT_LT(rb->Position().y, 50.0f) << "and it keeps falling from there";
  EXPECT_LT(rb->Velocity().y, -20.0f) << "with the speed it had";

  // A static tile moved under a body that rests on it carries the contact along: the body stays up.
  Entity* tile = Make("Tile", {0, -5});
  AddBox(tile, {20, 10});
  Entity* sitter = Make("Sitter", {0, 1});
  Rigidbody* sitterBody = AddBody(sitter);
  AddBox(sitter, {2, 2});
  Step(60);  // long enough to fall asleep
  EXPECT_NEAR(sitterBody->Position().y, 1.0f, 0.2f);
  tile->SetPosition(Vec2(30, -5));  // the tile goes from under it
  Step(15);
  EXPECT_LT(sitterBody->Position().y, -5.0f) << "the body woke and fell";
}

TEST_F(PhysicsTest, BodyOutOfSimulationStopsAndLeavesQueries) {
  world.SetGravity({0, -300});
  Entity* e = Make("Piece", {0, 0});
  Rigidbody* rb = AddBody(e);
  AddBox(e, {2, 2});
  rb->SetSimulated(false);
  Step(10);
  EXPECT_EQ(e->Position().y, 0.0f);
  Collider* found[4];
  EXPECT_EQ(world.OverlapCircle({0, 0}, 1, LayerMask::All(), found), 0);
  e->SetPosition(Vec2(5, 0));  // moved by position alone while out
  rb->SetSimulated(true);
  EXPECT_EQ(world.OverlapCircle({5, 0}, 1, LayerMask::All(), found), 1);
  Step();
  EXPECT_LT(e->Position().y, 0.0f);
  EXPECT_NEAR(e->Position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, AngularVelocityIsInDegreesAndFrozenRotationHolds) {
  Entity* wheel = Make("Wheel", {0, 0});
  Rigidbody* rb = AddBody(wheel);
  rb->angularDamping = 0.0f;
  AddCircle(wheel, 2);
  rb->SetAngularVelocity(90.0f);
  Step(50);  // one second
  EXPECT_NEAR(wheel->Rotation(), 90.0f, 0.05f);
  EXPECT_NEAR(rb->AngularVelocity(), 90.0f, 1e-3f);
  rb->SetFreezeRotation(true);
  rb->SetAngularVelocity(90.0f);
  Step(10);
  EXPECT_NEAR(wheel->Rotation(), 90.0f, 0.05f);
}

TEST_F(PhysicsTest, InterpolatedBodyIsDrawnBetweenStepsWhileGameCodeSeesItsTruePose) {
  Entity* e = Make("Runner", {0, 0});
  Rigidbody* rb = AddBody(e);
  rb->interpolate = true;
  AddBox(e, {2, 2});
  rb->SetVelocity({100, 0});  // 2 units a step
  engine.Frame(0.02f);        // step 1: from 0 to 2, drawn at the start of the interval
  EXPECT_NEAR(e->Position().x, 0.0f, 1e-3f);
  engine.Frame(0.01f);  // no step: half way between the last two poses
  EXPECT_NEAR(e->Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(rb->Position().x, 2.0f, 1e-3f);

  float seen = -1.0f;
  Record(e)->onFrame = [&] { seen = e->Position().x; };
  engine.Frame(0.01f);  // step 2 (from 2 to 4); frame steps see 4, drawing shows 2
  EXPECT_NEAR(seen, 4.0f, 1e-3f);
  EXPECT_NEAR(e->Position().x, 2.0f, 1e-3f);

  // A body without interpolation is drawn where it is.
  rb->interpolate = false;
  engine.Frame(0.03f);
  EXPECT_NEAR(e->Position().x, 6.0f, 1e-3f);
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndFollowRuntimeChanges) {
  Entity* parent = Make("Parent", {0, 0});
  Entity* child = Make("Child", {3, 0}, parent);
  CircleCollider* c = AddCircle(child, 1);
  EXPECT_EQ(c->AttachedRigidbody(), nullptr) << "no body anywhere: static";
  Rigidbody* rb = AddBody(parent);
  EXPECT_EQ(c->AttachedRigidbody(), rb) << "a body added above takes it over";

  Collider* found[4];
  c->radius = 4.0f;  // written directly: applied before the next query
  EXPECT_EQ(world.OverlapCircle({3, 4.5f}, 0.1f, LayerMask::All(), found), 0) << "just outside the new radius";
  EXPECT_EQ(world.OverlapCircle({3, 3.5f}, 0.1f, LayerMask::All(), found), 1);
  EXPECT_NEAR(c->GetBounds().Size().x, 8.0f, 1e-4f);

  parent->SetLocalScale({2, 2, 1});  // the body's scale reaches its colliders' shapes
  EXPECT_NEAR(c->GetBounds().Center().x, 6.0f, 1e-4f);
  EXPECT_EQ(world.OverlapCircle({6, 7.5f}, 0.1f, LayerMask::All(), found), 1);
  parent->SetLocalScale({-2, 2, 1});  // a flip mirrors the colliders with it
  EXPECT_EQ(world.OverlapCircle({-6, 7.5f}, 0.1f, LayerMask::All(), found), 1);
  EXPECT_EQ(world.OverlapCircle({6, 7.5f}, 0.1f, LayerMask::All(), found), 0);

  engine.Destroy(rb);
  Step();
  EXPECT_EQ(c->AttachedRigidbody(), nullptr) << "without its body it becomes static again";
  EXPECT_TRUE(c->IsInWorld());
}

TEST_F(PhysicsTest, UnusableShapesStayOutOfTheWorldWithOneErrorAndNeverCrash) {
  grondel::Log::Capture(true);
  Entity* e = Make("Flat", {0, 0});
  BoxCollider* box = AddBox(e, {0, 5});
  auto* poly = Make("Poly", {10, 0})->AddComponent<PolygonCollider>();
  poly->SetPoints(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}});  // no area
  auto* many = Make("Many", {20, 0})->AddComponent<PolygonCollider>();
  many->SetPoints(std::vector<Vec2>(9, Vec2{0, 0}));
  Step(3);
  EXPECT_FALSE(box->IsInWorld());
  EXPECT_FALSE(poly->IsInWorld());
  EXPECT_FALSE(many->IsInWorld());
  const std::string log = grondel::Log::Captured();
  EXPECT_NE(log.find("BoxCollider on \"Flat\""), std::string::npos);
  EXPECT_NE(log.find("PolygonCollider on \"Poly\""), std::string::npos);
  EXPECT_EQ(log.find("Flat", log.find("Flat") + 1), std::string::npos) << "reported once";
  grondel::Log::Capture(false);

  box->SetSize({2, 2});  // fixed at run time: it joins the world
  EXPECT_TRUE(box->IsInWorld());
  poly->SetPoints(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}});  // concave: its hull is used
  EXPECT_TRUE(poly->IsInWorld());
}

}  // namespace
}  // namespace grondel::testing

namespace grondel::testing {
namespace {

TEST_F(PhysicsTest, APoseThatIsNotANumberIsRefusedWithOneError) {
  grondel::Log::Capture(true);
  Entity* e = Make("Lost", {1, 2});
  Rigidbody* rb = AddBody(e);
  AddBox(e, {2, 2});
  e->SetPosition(Vec2(std::nanf(""), 0));
  Step(3);
  EXPECT_NE(grondel::Log::Captured().find("not a number"), std::string::npos);
  grondel::Log::Capture(false);
  EXPECT_TRUE(std::isfinite(rb->Position().x));
  Collider* found[2];
  EXPECT_EQ(world.OverlapCircle({1, 2}, 0.5f, LayerMask::All(), found), 1) << "the world still answers";
}

}  // namespace
}  // namespace grondel::testing
