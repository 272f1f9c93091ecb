#include <gtest/gtest.h>

#include "platform/Probe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

using Events = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine;
};

// Returns the journal entries that end with the given text, in their order, so it accepts a bare
// hook name as well as a full "label:hook".
Events Only(const std::string& what) {
  Events out;
  for (const auto& e : Journal()) {
    // The length is compared first because the sizes are unsigned: for a shorter entry the
    // subtraction would wrap to a huge position and compare would throw.
    if (e.size() >= what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0) out.push_back(e);
  }
  return out;
}

TEST_F(LifecycleTest, LoadCreatesInFileOrderAndSetsUpBeforeTheFirstStep) {
  TempDataRoot data;
  data.Write("scenes/Order.json", R"({"entities": [
    {"name": "A", "components": [{"Probe": {"label": "a1"}}, {"Probe": {"label": "a2"}}],
     "children": [{"name": "A child", "components": [{"Probe": {"label": "a-child"}}]}]},
    {"name": "B", "components": [{"Probe": {"label": "b", "other": "a"}}], "id": "b"},
    {"name": "A2", "id": "a"}
  ]})");
  engine.Scenes().LoadNow("Order");

  // Each root's tree is created, then activated, before the next root's.
  EXPECT_EQ(Journal(), (Events{"a1:create", "a2:create", "a-child:create", "a1:activate", "a2:activate",
                               "a-child:activate", "b:create", "b:activate"}));
  Journal().clear();
  // Long enough for exactly one physics step. The frame runs phase by phase over all components,
  // so every setup comes before the first physics entry.
  engine.Frame(0.02f);
  EXPECT_EQ(Journal(), (Events{"a1:setup", "a2:setup", "a-child:setup", "b:setup", "a1:physics", "a2:physics",
                               "a-child:physics", "b:physics", "a1:frame", "a2:frame", "a-child:frame", "b:frame",
                               "a1:late", "a2:late", "a-child:late", "b:late"}));

  // The reference from B's field reached the entity with id "a", which comes later in the file.
  auto* b = engine.Find("B")->GetComponent<Probe>();
  ASSERT_TRUE(b->other);
  EXPECT_EQ(b->other->Name(), "A2");
}

TEST_F(LifecycleTest, InactiveEntitiesGetNoStepsUntilActivated) {
  Entity* parent = engine.CreateEntity("Parent");
  Entity* child = engine.CreateEntity("Child", parent);
  child->AddComponent<Probe>()->label = "c";
  // Switches off only the parent; the child keeps its own flag and is inactive through the
  // hierarchy, which the two checks below tell apart.
  parent->SetActive(false);
  EXPECT_FALSE(child->IsActiveInHierarchy());
  EXPECT_TRUE(child->IsActiveSelf());
  Journal().clear();

  engine.Frame(0.02f);
  EXPECT_TRUE(Journal().empty());

  parent->SetActive(true);
  engine.Frame(0.02f);
  // The child had no frame before it was switched off, so its setup is still due and runs in its
  // first active frame, after the activation.
  EXPECT_EQ(Journal(), (Events{"c:activate", "c:setup", "c:physics", "c:frame", "c:late"}));
}

/// In its frame step, turns entities on and off.
class Toggler : public Component {
  GRONDEL_COMPONENT(Toggler)
 public:
  std::vector<std::pair<Entity*, bool>> toggles;
  void FrameStep() override {
    for (const auto& [e, active] : toggles) e->SetActive(active);
    toggles.clear();
  }
};
void Toggler::Describe(TypeBuilder<Toggler>&) {}
GRONDEL_REGISTER_COMPONENT(Toggler);

TEST_F(LifecycleTest, StepsFollowCreationOrderWhateverIsTurnedOnAndOffDuringAPass) {
  Entity* a = engine.CreateEntity("A");
  a->AddComponent<Probe>()->label = "a";
  Toggler* toggler = engine.CreateEntity("T")->AddComponent<Toggler>();
  Entity* b = engine.CreateEntity("B");
  b->AddComponent<Probe>()->label = "b";
  Entity* c = engine.CreateEntity("C");
  c->AddComponent<Probe>()->label = "c";
  engine.Frame(0.02f);  // every one set up
  a->SetActive(false);
  c->SetActive(false);
  Journal().clear();

  // During the frame steps: A (already passed) and C (still to come) turned on, B (to come) turned off.
  toggler->toggles = {{a, true}, {b, false}, {c, true}};
  engine.Frame(0.02f);
  EXPECT_EQ(Only("physics"), (Events{"b:physics"}));
  EXPECT_EQ(Only("frame"), (Events{"c:frame"})) << "A's turn had passed, B's never came";
  EXPECT_EQ(Only("late"), (Events{"a:late", "c:late"}));

  // Turned on again, A keeps its place before C.
  Journal().clear();
  engine.Frame(0.02f);
  EXPECT_EQ(Only("frame"), (Events{"a:frame", "c:frame"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndExpiresHandles) {
  Entity* e = engine.CreateEntity("Doomed");
  auto* probe = e->AddComponent<Probe>();
  probe->label = "d";
  Entity* child = engine.CreateEntity("Child", e);
  Ref<Entity> ref(e);
  Ref<Entity> childRef(child);
  // Handles to the entity, its child and its component must all expire together, although only the
  // parent is destroyed.
  Ref<Probe> probeRef(probe);
  engine.Frame(0.02f);
  Journal().clear();

  engine.Destroy(e);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  // The request on the entity reaches its components at once, which is why the next frame sends
  // them no steps.
  EXPECT_TRUE(probe->IsDestroyRequested());
  engine.Frame(0.02f);

  EXPECT_EQ(Journal(), (Events{"d:deactivate", "d:destroy"})) << "no steps after the destruction was asked for";
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsEntity) {
  Entity* e = engine.CreateEntity("Keeper");
  auto* probe = e->AddComponent<Probe>();
  Ref<Probe> probeRef(probe);
  engine.Destroy(probe);
  engine.Frame(0.02f);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(e->GetComponent<Probe>(), nullptr);
  // The raw entity pointer may still be used here, since only the component was destroyed.
  EXPECT_EQ(engine.Find("Keeper"), e);
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameStepStartNextFrame) {
  // Replaces the probe's frame step without calling it, so this one records no frame entries of
  // its own. The flag limits it to a single new component, however many frames run.
  struct Maker : Probe {
    void FrameStep() override {
      if (!made) GetEntity().AddComponent<Probe>()->label = "late-born";
      made = true;
    }
    bool made = false;
  };
  Entity* e = engine.CreateEntity("Maker");
  e->AddComponent<Maker>()->label = "maker";
  engine.Frame(0.01f);  // no physics step yet
  // The component was born in the middle of the frame step and must not join it; its setup and
  // first step come with the next frame.
  EXPECT_EQ(Only("late-born:frame").size(), 0u);
  engine.Frame(0.01f);
  EXPECT_EQ(Only("late-born:setup").size(), 1u);
  EXPECT_EQ(Only("late-born:frame").size(), 1u);
}

TEST_F(LifecycleTest, WorldTransformFollowsTheHierarchy) {
  Entity* parent = engine.CreateEntity("Parent");
  parent->SetLocalPosition({10, 5, 1});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2, 1});
  Entity* child = engine.CreateEntity("Child", parent);
  child->SetLocalPosition({1, 0, 2});

  // The child's offset (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2) and moved by
  // (10, 5), which gives (10, 7). Depth is 1 + 2 * 1 = 3. The tolerance absorbs the rounding of
  // the rotation.
  const Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 7, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_FLOAT_EQ(child->Rotation(), 90);

  // Sets the world position, so the local one has to be worked out backwards through the parent's
  // scale, rotation and offset.
  child->SetPosition(Vec3{0, 0, 0});
  const Vec3 back = child->Position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);

  // Re-parenting keeps the world transform by default.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  // The 2 came from the parent; without one, the child's own scale has to carry it.
  EXPECT_NEAR(child->LossyScale().x, 2, 1e-4);
}

TEST_F(LifecycleTest, LookupsWalkTheHierarchy) {
  Entity* root = engine.CreateEntity("Root");
  root->AddComponent<Probe>()->label = "root";
  Entity* body = engine.CreateEntity("Body", root);
  Entity* weapon = engine.CreateEntity("Weapon", body);
  weapon->AddComponent<Probe>()->label = "weapon";
  Entity* hidden = engine.CreateEntity("Hidden", root);
  hidden->AddComponent<Probe>()->label = "hidden";
  hidden->SetActive(false);

  // The search starts at the entity itself, so the weapon finds its own probe, while the body has
  // none and gets the root's.
  EXPECT_EQ(weapon->GetComponentInParent<Probe>()->label, "weapon");
  EXPECT_EQ(body->GetComponentInParent<Probe>()->label, "root");
  // The path is relative and leaves out the root's name, whereas the engine-wide search on the
  // next line starts with it.
  EXPECT_EQ(root->FindChild("Body/Weapon"), weapon);
  EXPECT_EQ(engine.Find("Root/Body/Weapon"), weapon);
  EXPECT_EQ(engine.Find("Hidden"), nullptr) << "find sees active entities only";

  std::vector<Probe*> all;
  root->GetComponentsInChildren(all);
  // The root's own probe and the weapon's; the one on the inactive entity counts only when the
  // flag is true.
  EXPECT_EQ(all.size(), 2u);
  all.clear();
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 3u);
}

TEST_F(LifecycleTest, CloneRunsCreationInsideTheCallAtTheGivenPosition) {
  TempDataRoot data;
  data.Write("templates/Thing.json", R"({"name": "Thing", "id": "root",
    "components": [{"Probe": {"label": "thing", "other": "root/Part"}}],
    "children": [{"name": "Part", "position": [1, 0]}]})");
  // The template's field "other" is a path from the id "root", so each clone has to resolve it
  // within its own copy.
  const Template& t = TemplateLibrary::Get("Thing");
  Journal().clear();

  Entity* a = Clone(t, Vec3{5, 5, 0});
  // Creation and activation are finished when Clone returns; setup is absent because no frame has
  // run.
  EXPECT_EQ(Journal(), (Events{"thing:create", "thing:activate"}));
  Entity* b = Clone(t, Vec3{-5, 0, 0});
  EXPECT_FLOAT_EQ(a->Position().x, 5);
  EXPECT_FLOAT_EQ(b->Position().x, -5);
  // Each clone's own reference points into that clone.
  EXPECT_EQ(a->GetComponent<Probe>()->other.Get(), a->FindChild("Part"));
  EXPECT_EQ(b->GetComponent<Probe>()->other.Get(), b->FindChild("Part"));
}

}  // namespace
}  // namespace grondel::testing
