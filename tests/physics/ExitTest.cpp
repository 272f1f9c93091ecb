// Which changes end a trigger overlap. A collider that leaves (disabled, deactivated, destroyed, out of
// the simulation) sends an exit, and the receiver sees it as no longer active or no longer in the world;
// a change of body type, trigger flag, mass, damping or gravity while the shapes still overlap with a
// trigger in the pair sends neither exit nor a second enter.

#include <functional>
#include <limits>

#include "physics/PhysicsFixture.h"

namespace grondel::testing {

/// Writes down what a trigger volume hears, and how it sees the other collider when it leaves.
class ExitWatcher : public Component {
  GRONDEL_COMPONENT(ExitWatcher)
 public:
  int enters = 0;
  int stays = 0;
  int exits = 0;
  bool exitActive = false;   // the other collider was active and enabled at its exit
  bool exitInWorld = false;  // and still in the physics world
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  std::function<void()> onExit;  // also counted by the test once the watcher itself is gone
  void OnTriggerExit(Collider& other) override {
    if (onExit) onExit();
    ++exits;
    exitActive = other.IsActiveAndEnabled();
    exitInWorld = other.IsInWorld();
  }
};

void ExitWatcher::Describe(TypeBuilder<ExitWatcher>&) {}

namespace {

using BodyType = Rigidbody::BodyType;

enum class Zone { Static, Kinematic, DynamicTrigger };

struct ExitCase {
  const char* name;
  BodyType moverType;  // the mover's body before the change
  bool moverTrigger;
  std::function<void(Entity& mover, Entity& zone)> change;
  bool exitSent;
  bool seenActive;   // at the exit: the leaving collider is active and enabled
  bool seenInWorld;  // at the exit: the leaving collider is in the world
};

class ExitTest : public PhysicsTest {};

TEST_F(ExitTest, OnlyLeavingTheWorldOrTheVolumeEndsATriggerOverlap) {
  auto collider = [](Entity& e) { return e.GetComponent<Collider>(); };
  auto body = [](Entity& e) { return e.GetComponent<Rigidbody>(); };
  const std::vector<ExitCase> cases = {
      {"collider disabled", BodyType::Dynamic, false, [&](Entity& m, Entity&) { collider(m)->SetEnabled(false); },
       true, false, false},
      {"entity deactivated", BodyType::Dynamic, false, [](Entity& m, Entity&) { m.SetActive(false); }, true, false,
       false},
      {"entity destroyed", BodyType::Dynamic, false, [this](Entity& m, Entity&) { engine.Destroy(&m); }, true, false,
       false},
      {"taken out of the simulation", BodyType::Dynamic, false,
       [&](Entity& m, Entity&) { body(m)->SetSimulated(false); }, true, true, false},
      {"dynamic turned kinematic", BodyType::Dynamic, false,
       [&](Entity& m, Entity&) { body(m)->SetBodyType(BodyType::Kinematic); }, false, false, false},
      {"dynamic turned static", BodyType::Dynamic, false,
       [&](Entity& m, Entity&) { body(m)->SetBodyType(BodyType::Static); }, false, false, false},
      {"kinematic turned dynamic", BodyType::Kinematic, false,
       [&](Entity& m, Entity&) { body(m)->SetBodyType(BodyType::Dynamic); }, false, false, false},
      {"body type field written", BodyType::Dynamic, false,
       [&](Entity& m, Entity&) { body(m)->bodyType = BodyType::Kinematic; }, false, false, false},
      {"solid turned trigger", BodyType::Dynamic, false, [&](Entity& m, Entity&) { collider(m)->SetTrigger(true); },
       false, false, false},
      {"trigger turned solid (a rock that strikes)", BodyType::Dynamic, true,
       [&](Entity& m, Entity&) { collider(m)->SetTrigger(false); }, false, false, false},
      {"trigger flag field written", BodyType::Dynamic, true, [&](Entity& m, Entity&) { collider(m)->isTrigger = false; },
       false, false, false},
      {"the volume itself turned solid: no trigger left in the pair", BodyType::Dynamic, false,
       [&](Entity&, Entity& z) { collider(z)->SetTrigger(false); }, true, true, true},
      {"mass changed", BodyType::Dynamic, false, [&](Entity& m, Entity&) { body(m)->SetMass(20); }, false, false,
       false},
      {"damping and gravity scale changed", BodyType::Dynamic, false,
       [&](Entity& m, Entity&) {
         body(m)->SetGravityScale(0.5f);
         body(m)->linearDamping = 3;
       },
       false, false, false},
  };
  for (Zone zoneKind : {Zone::Static, Zone::Kinematic, Zone::DynamicTrigger}) {
    SCOPED_TRACE(zoneKind == Zone::Static ? "static volume" : zoneKind == Zone::Kinematic ? "kinematic volume"
                                                                                            : "dynamic volume");
    for (const ExitCase& c : cases) {
      SCOPED_TRACE(c.name);
      Entity* zone = Make("Zone", {0, 0});
      if (zoneKind == Zone::Kinematic) AddBody(zone, BodyType::Kinematic);
      if (zoneKind == Zone::DynamicTrigger) AddBody(zone, BodyType::Dynamic);
      AddBox(zone, {4, 4}, true);
      auto* watch = zone->AddComponent<ExitWatcher>();
      Entity* mover = Make("Mover", {0.5f, 0});
      AddBody(mover, c.moverType);
      AddCircle(mover, 1, c.moverTrigger);
      Step(3);
      ASSERT_EQ(watch->enters, 1);
      ASSERT_EQ(watch->stays, 2);

      c.change(*mover, *zone);
      Step(3);
      EXPECT_EQ(watch->exits, c.exitSent ? 1 : 0);
      EXPECT_EQ(watch->enters, 1) << "no second enter";
      if (c.exitSent) {
        EXPECT_EQ(watch->exitActive, c.seenActive);
        EXPECT_EQ(watch->exitInWorld, c.seenInWorld);
        EXPECT_LE(watch->stays, 2 + 1) << "no stay after the exit (at most the step that saw it end)";
      } else {
        EXPECT_EQ(watch->stays, 2 + 3) << "the overlap goes on at every step";
        EXPECT_EQ(world.TriggerPairCount(), 1);
      }
      engine.DestroySceneEntities();
      Step();
      EXPECT_EQ(world.TriggerPairCount(), 0);
    }
  }
}

TEST_F(ExitTest, AHeldOverlapThatEndsMeanwhileStillSendsItsExit) {
  // The body changes type (or the collider its flag), and before the next step the overlap ends anyway.
  struct Case {
    const char* name;
    std::function<void(ExitTest&, Entity& mover)> then;
    int heard;  // exits heard, by the volume and the mover together (one that is being destroyed hears none)
  };
  const std::vector<Case> cases = {
      {"destroyed", [](ExitTest& t, Entity& m) { t.engine.Destroy(&m); }, 1},
      {"moved away", [](ExitTest&, Entity& m) { m.SetPosition(Vec2(50, 0)); }, 2},
      {"disabled", [](ExitTest&, Entity& m) { m.GetComponent<Collider>()->SetEnabled(false); }, 2},
      {"the body-less volume's shape broken by its own flip, then destroyed",
       [](ExitTest& t, Entity&) {
         Entity* zone = t.engine.Find("Zone");
         auto* box = zone->GetComponent<BoxCollider>();
         box->size = {std::numeric_limits<float>::quiet_NaN(), 4};
         box->SetTrigger(false);  // rebuilt without a usable shape: no fixture holds the overlap now
         t.engine.Destroy(zone);
         t.engine.Frame(0.001f);  // the destruction happens before the step that would check the overlap
       },
       1},
  };
  Log::Capture(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* zone = Make("Zone", {0, 0});
    AddBox(zone, {4, 4}, true);
    Entity* mover = Make("Mover", {0, 0});
    Rigidbody* rb = AddBody(mover);
    AddCircle(mover, 1);
    int exits = 0;
    for (Entity* side : {zone, mover}) side->AddComponent<ExitWatcher>()->onExit = [&exits] { ++exits; };
    Step(2);
    rb->SetBodyType(BodyType::Kinematic);
    c.then(*this, *mover);
    Step(2);
    EXPECT_EQ(exits, c.heard);
    EXPECT_EQ(world.TriggerPairCount(), 0);
    engine.DestroySceneEntities();
    Step();
  }
  Log::Capture(false);
}

}  // namespace
}  // namespace grondel::testing
