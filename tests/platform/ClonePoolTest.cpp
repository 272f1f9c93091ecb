// The clone pool: what a clone taken again looks like to its components and to those who held it.

#include <gtest/gtest.h>

#include "platform/Probe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {

/// Run-time state that play changes and OnReuse sets back; it reaches a child through a template field.
class PoolCounter : public Component {
  GRONDEL_COMPONENT(PoolCounter)
 public:
  Ref<Entity> part;
  int hits = 0;
  int reuses = 0;
  void OnReuse() override {
    hits = 0;
    ++reuses;
    Journal().push_back("counter:reuse");
  }
  void Tick() { Journal().push_back("counter:tick"); }
};

void PoolCounter::Describe(TypeBuilder<PoolCounter>& t) {
  t.Field("part", &PoolCounter::part);
  t.Operation("Tick", &PoolCounter::Tick);
}
GRONDEL_REGISTER_COMPONENT(PoolCounter);

namespace {

using Events = std::vector<std::string>;

class ClonePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    enemy = &TemplateLibrary::Add("PoolTestEnemy", Json::parse(R"({"name": "Enemy", "layer": 3,
      "components": [{"Probe": {"label": "root"}}, {"PoolCounter": {"part": "part"}}],
      "children": [{"name": "Part", "id": "part", "position": [4, 5, 0],
                    "components": [{"Probe": {"label": "part"}}]},
                   {"name": "Hidden", "active": false}]})"), "PoolTestEnemy.json");
  }

  ClonePool& Pool() { return engine.System<ClonePool>(); }

  TempDataRoot data;
  Engine engine;
  const Template* enemy = nullptr;
};

TEST_F(ClonePoolTest, AClonePlayedWithAndGivenBackComesBackAsItWasMade) {
  Entity* first = TakeClone(*enemy, {10.0f, 0.0f, 0.0f});
  engine.Frame(0.02f);
  auto* counter = first->GetComponent<PoolCounter>();
  Entity* part = first->FindChild("Part");
  Entity* hidden = first->FindChild("Hidden");
  ASSERT_TRUE(counter && part && hidden);
  // Play changes it: state, the child's place and flags, the layer, an enabled flag, a delayed call.
  counter->hits = 7;
  part->SetLocalPosition({40.0f, -3.0f, 0.0f});
  hidden->SetActive(true);
  first->SetLayer(5);
  part->GetComponent<Probe>()->SetEnabled(false);
  counter->Invoke("Tick", 0.01f);
  Ref<Entity> heldRoot(first);
  Ref<Entity> heldPart(part);

  Journal().clear();
  ASSERT_TRUE(Pool().Give(*first));
  EXPECT_EQ(Journal(), (Events{"root:deactivate"})) << "the part's probe was disabled already";
  EXPECT_FALSE(first->IsActiveInHierarchy());
  EXPECT_FALSE(heldRoot) << "a handle to the root taken before it went back reports it gone";
  EXPECT_TRUE(heldPart) << "its own parts are still its own";
  EXPECT_EQ(Pool().Kept(*enemy), 1);
  engine.Frame(0.02f);
  engine.Frame(0.02f);

  Journal().clear();
  Entity* again = TakeClone(*enemy, {-30.0f, 2.0f, 0.0f});
  ASSERT_EQ(again, first);
  EXPECT_EQ(Pool().Reused(), 1);
  EXPECT_EQ(Pool().Kept(*enemy), 0);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_EQ(counter->reuses, 1);
  EXPECT_EQ(counter->part.Get(), part) << "references inside the clone still reach its parts";
  EXPECT_EQ(again->Position(), Vec3(-30.0f, 2.0f, 0.0f));
  EXPECT_EQ(part->LocalPosition(), Vec3(4.0f, 5.0f, 0.0f));
  EXPECT_FALSE(hidden->IsActiveSelf());
  EXPECT_EQ(again->Layer(), 3);
  EXPECT_TRUE(part->GetComponent<Probe>()->IsEnabled());
  // OnReuse, then activation as for a new clone; the set-up runs again before the next steps, and the
  // delayed call made before it went back never comes.
  EXPECT_EQ(Journal(), (Events{"counter:reuse", "root:activate", "part:activate"}));
  Journal().clear();
  engine.Frame(0.02f);
  EXPECT_EQ(Journal(), (Events{"root:setup", "part:setup", "root:physics", "part:physics", "root:frame",
                               "part:frame", "root:late", "part:late"}));
}

TEST_F(ClonePoolTest, WhatIsNotWholeIsDestroyedAndWhatIsNotThePoolsIsRefused) {
  // Something put under the clone while it was out goes when it comes back; the clone is kept.
  Entity* a = TakeClone(*enemy, {});
  Entity* spell = engine.CreateEntity("Spell", a->FindChild("Part"));
  Ref<Entity> spellRef(spell);
  ASSERT_TRUE(Pool().Give(*a));
  engine.Frame(0.02f);
  EXPECT_FALSE(spellRef);
  EXPECT_EQ(Pool().Kept(*enemy), 1);
  EXPECT_EQ(TakeClone(*enemy, {}), a);

  // A clone that lost one of its own parts is not kept: it is destroyed, and the next take makes anew.
  Ref<Entity> aRef(a);
  engine.Destroy(a->FindChild("Part"));
  ASSERT_TRUE(Pool().Give(*a));
  engine.Frame(0.02f);
  EXPECT_FALSE(aRef);
  EXPECT_EQ(Pool().Kept(*enemy), 0);
  Entity* fresh = TakeClone(*enemy, {});
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(Pool().Made(), 2);

  // An entity the pool did not make is not taken; ReleaseClone destroys it as before.
  Entity* stranger = engine.CreateEntity("Stranger");
  Ref<Entity> strangerRef(stranger);
  EXPECT_FALSE(Pool().Give(*stranger));
  ReleaseClone(*stranger);
  engine.Frame(0.02f);
  EXPECT_FALSE(strangerRef);
}

TEST_F(ClonePoolTest, ClonesMadeAheadAreCreatedButNotActivatedUntilTaken) {
  EXPECT_EQ(Pool().Prepare(*enemy, 3), 3);
  EXPECT_EQ(Pool().Prepare(*enemy, 3), 0) << "three are kept already";
  EXPECT_EQ(Journal(), (Events{"root:create", "part:create", "root:create", "part:create", "root:create", "part:create"}));
  engine.Frame(0.02f);
  EXPECT_EQ(Journal().size(), 6u) << "kept clones get no steps";

  Journal().clear();
  Entity* e = TakeClone(*enemy, {1.0f, 1.0f, 0.0f});
  EXPECT_EQ(Pool().Made(), 3);
  EXPECT_EQ(Pool().Kept(*enemy), 2);
  EXPECT_EQ(Journal(), (Events{"counter:reuse", "root:activate", "part:activate"}));
  Journal().clear();
  engine.Frame(0.02f);
  EXPECT_EQ(Journal().front(), "root:setup");
  EXPECT_TRUE(e->IsActiveInHierarchy());
}

}  // namespace
}  // namespace grondel::testing
