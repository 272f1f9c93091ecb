// Destruction that meets creation and re-parenting: creation hooks that destroy their own entity, and
// children moved out of a doomed hierarchy before the end of the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/Probe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {

/// Destroys its entity (or the root of its hierarchy) from its creation hook, as a second copy of a
/// one-of-a-kind component does.
class SelfDestroyer : public Component {
  GRONDEL_COMPONENT(SelfDestroyer)
 public:
  // False destroys the component's own entity; true destroys the root, which takes the siblings
  // and the parent along.
  bool destroyRoot = false;
  // The journal entry comes before the request, and Destroy only marks the entity, so the hook
  // finishes normally and "self:destroy" follows at the end of the frame.
  void OnCreate() override {
    Journal().push_back("self:create");
    Engine::Get().Destroy(destroyRoot ? &GetEntity().Root() : &GetEntity());
  }
  void OnDestroy() override { Journal().push_back("self:destroy"); }
};

// Makes the flag settable from scene JSON, which the case with the destroyed root relies on.
void SelfDestroyer::Describe(TypeBuilder<SelfDestroyer>& t) { t.Field("destroyRoot", &SelfDestroyer::destroyRoot); }
GRONDEL_REGISTER_COMPONENT(SelfDestroyer);

namespace {

using Events = std::vector<std::string>;

class DestructionTest : public ::testing::Test {
 protected:
  // The journal is reached through a free function and outlives a single test, so entries from an
  // earlier test would otherwise show up in the comparisons.
  void SetUp() override { Journal().clear(); }
  bool IsRoot(const Entity* e) const {
    return std::find(engine.Roots().begin(), engine.Roots().end(), e) != engine.Roots().end();
  }
  Engine engine;
};

// One scenario with its expected hooks split in two: those sent before the load or clone call
// returns, and those sent by the following frame. Both lists are compared in exact order.
struct SelfDestroyCase {
  const char* name;
  // Used twice unchanged: wrapped in an "entities" array as a scene, and bare as a template file.
  const char* root;       // the root entity of the scene, as JSON
  Events duringCreation;  // the hooks sent inside the load
  Events atEndOfFrame;    // the hooks sent by the first frame
};

// Runs each scenario as a scene load and as a clone, and expects the same hooks from both paths.
TEST_F(DestructionTest, ACreationHookThatDestroysItsEntityEndsTheCreationPassThere) {
  // Activation follows creation of the whole tree, so a tree whose root is doomed during creation
  // is never activated and its destruction sends no deactivate hook. In the third case the child's
  // hook comes before the root's. In the last one only A is doomed, so the root and B are
  // activated inside the load and set up in the first frame.
  const std::vector<SelfDestroyCase> cases = {
      {"destroys its own entity: later components and children are never created",
       R"({"name": "Copy", "components": [{"SelfDestroyer": {}}, {"Probe": {"label": "later"}}],
           "children": [{"name": "Child", "components": [{"Probe": {"label": "child"}}]}]})",
       {"self:create"}, {"self:destroy"}},
      {"earlier components were created, and are destroyed without being activated",
       R"({"name": "Copy", "components": [{"Probe": {"label": "earlier"}}, {"SelfDestroyer": {}},
           {"Probe": {"label": "later"}}]})",
       {"earlier:create", "self:create"}, {"earlier:destroy", "self:destroy"}},
      {"a child that destroys the root stops its siblings and their children",
       R"({"name": "Copy", "components": [{"Probe": {"label": "root"}}],
           "children": [{"name": "A", "components": [{"SelfDestroyer": {"destroyRoot": true}}]},
                        {"name": "B", "components": [{"Probe": {"label": "sibling"}}],
                         "children": [{"name": "C", "components": [{"Probe": {"label": "nephew"}}]}]}]})",
       {"root:create", "self:create"}, {"self:destroy", "root:destroy"}},
      {"a child that destroys itself leaves its parent and siblings alone",
       R"({"name": "Copy", "components": [{"Probe": {"label": "root"}}],
           "children": [{"name": "A", "components": [{"SelfDestroyer": {}}, {"Probe": {"label": "a"}}]},
                        {"name": "B", "components": [{"Probe": {"label": "sibling"}}]}]})",
       {"root:create", "self:create", "sibling:create", "root:activate", "sibling:activate"},
       {"root:setup", "sibling:setup", "self:destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new data root for each case, because all cases write the same two file names.
    TempDataRoot data;
    data.Write("scenes/Copy.json", std::string(R"({"entities": [)") + c.root + "]}");
    data.Write("templates/Copy.json", c.root);
    for (bool asClone : {false, true}) {
      SCOPED_TRACE(asClone ? "cloned from a template" : "loaded with a scene");
      Journal().clear();
      if (asClone) {
        Clone(TemplateLibrary::Get("Copy"), Vec3{0, 0, 0});
      } else {
        engine.Scenes().LoadNow("Copy");
      }
      EXPECT_EQ(Journal(), c.duringCreation);
      Journal().clear();
      engine.Frame(0.001f);  // too short for a physics step
      Events ends;
      for (const auto& e : Journal()) {
        // The survivors of the last case also get their regular steps in this frame. Those are
        // dropped to leave setup and destruction; a physics entry would not be filtered, hence the
        // short frame.
        if (e.ends_with(":frame") || e.ends_with(":late")) continue;
        ends.push_back(e);
      }
      EXPECT_EQ(ends, c.atEndOfFrame);
      // The engine is shared by all runs of the loop, so the survivors have to go before the next
      // run starts.
      engine.DestroySceneEntities();
      EXPECT_EQ(engine.EntityCount(), 0u);
    }
  }
}

TEST_F(DestructionTest, AComponentAddedToAnEntityBeingDestroyedIsNeverCreated) {
  Entity* e = engine.CreateEntity("Copy");
  e->AddComponent<SelfDestroyer>();
  // The entity was already marked by the component before it. AddComponent still returns a usable
  // pointer, but the new component gets no create hook and, in turn, no destroy hook.
  e->AddComponent<Probe>()->label = "added";
  engine.Frame(0.02f);
  EXPECT_EQ(Journal(), (Events{"self:create", "self:destroy"}));
  EXPECT_EQ(engine.EntityCount(), 0u);
}

struct MoveCase {
  const char* name;
  // A function and not a pointer, because the parent has to be made afresh in each round: the
  // round before it ends by destroying all scene entities.
  std::function<Entity*(Engine&)> newParent;  // null: the moved child becomes a root
};

TEST_F(DestructionTest, AChildMovedOutOfADoomedHierarchyIsStillDestroyedWithItsHooks) {
  const std::vector<MoveCase> cases = {
      {"moved to the roots", [](Engine&) -> Entity* { return nullptr; }},
      {"moved under a live parent", [](Engine& e) { return e.CreateEntity("Keeper"); }},
      {"moved under a live parent's child",
       [](Engine& e) { return e.CreateEntity("Keeper child", e.CreateEntity("Keeper")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* doomed = engine.CreateEntity("Doomed");
    doomed->AddComponent<Probe>()->label = "doomed";
    Entity* moved = engine.CreateEntity("Moved", doomed);
    moved->AddComponent<Probe>()->label = "moved";
    Entity* grandchild = engine.CreateEntity("Grandchild", moved);
    grandchild->AddComponent<Probe>()->label = "grandchild";
    Entity* stays = engine.CreateEntity("Stays", doomed);
    stays->AddComponent<Probe>()->label = "stays";
    Entity* newParent = c.newParent(engine);
    // Brings the whole hierarchy through its first frame, so the journal below holds only what the
    // destruction causes.
    engine.Frame(0.001f);
    // Counts the new parent and, if it has one, its own parent: 0 for the roots, 1 for Keeper, 2
    // for Keeper child.
    const size_t survivors = newParent ? (newParent->Parent() ? 2u : 1u) : 0u;
    // The raw pointers dangle after the next frame, so the checks there go through handles, which
    // turn false once their target is gone.
    Ref<Entity> movedRef(moved);
    Ref<Entity> grandchildRef(grandchild);
    Journal().clear();

    engine.Destroy(doomed);
    // The order is the point of the test: the move comes after the request, so leaving the
    // hierarchy must not clear the mark.
    moved->SetParent(newParent);
    EXPECT_TRUE(moved->IsDestroyRequested()) << "the destruction was decided when it was asked for";
    engine.Frame(0.001f);

    Events hooks = Journal();
    // Sorting limits the check to which hooks ran and how often; their order across the moved and
    // the remaining part is left open.
    std::sort(hooks.begin(), hooks.end());
    EXPECT_EQ(hooks, (Events{"doomed:deactivate", "doomed:destroy", "grandchild:deactivate", "grandchild:destroy",
                             "moved:deactivate", "moved:destroy", "stays:deactivate", "stays:destroy"}));
    EXPECT_FALSE(movedRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_EQ(engine.EntityCount(), survivors);
    for (const Entity* root : engine.Roots()) {
      EXPECT_NE(root->Name(), "Moved");
      EXPECT_NE(root->Name(), "Doomed");
    }
    if (newParent) {
      // The new parent lives on, so it must have dropped the destroyed child from its list.
      EXPECT_TRUE(newParent->Children().empty());
    }
    EXPECT_EQ(engine.Find("Moved"), nullptr);
    engine.DestroySceneEntities();
    EXPECT_EQ(engine.EntityCount(), 0u);
  }
}

// The reverse of the move above: entities that join a doomed parent, by re-parenting or by being
// created under it, are marked at once and go in the same frame.
TEST_F(DestructionTest, AnEntityMovedUnderADoomedParentGoesWithIt) {
  Entity* doomed = engine.CreateEntity("Doomed");
  Entity* newcomer = engine.CreateEntity("Newcomer");
  newcomer->AddComponent<Probe>()->label = "newcomer";
  engine.Frame(0.001f);
  Journal().clear();
  engine.Destroy(doomed);
  newcomer->SetParent(doomed);
  EXPECT_TRUE(newcomer->IsDestroyRequested());
  Entity* born = engine.CreateEntity("Born", doomed);
  EXPECT_TRUE(born->IsDestroyRequested());
  engine.Frame(0.001f);
  // Born has no components, so it leaves no trace here; the entity count below covers it.
  EXPECT_EQ(Journal(), (Events{"newcomer:deactivate", "newcomer:destroy"}));
  EXPECT_EQ(engine.EntityCount(), 0u);
  EXPECT_TRUE(engine.Roots().empty());
}

}  // namespace
}  // namespace grondel::testing
