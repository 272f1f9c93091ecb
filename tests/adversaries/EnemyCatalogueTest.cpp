// The foes as the designer data makes them: each kind drawn with the frames its states need, every
// template complete, and each environment fielding a roster of its own.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "adversaries/AttackingEnemyController.h"
#include "adversaries/NemesisController.h"
#include "adversaries/NemesisRock.h"
#include "adversaries/Projectile.h"
#include "adversaries/RunningEnemyController.h"
#include "adversaries/ShielderEnemyController.h"
#include "adversaries/SorcererEnemyController.h"
#include "adversaries/SpearmanEnemyController.h"
#include "adversaries/ThrowingEnemyController.h"
#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "support/GameAssets.h"

namespace grondel::testing {
namespace {

// Tests the generated enemy art and the enemy templates separately. The art tests read one ArtSet,
// which Art() generates on first use and keeps for the whole run. The template tests register the
// game assets afresh for each test, clone entities into the fixture's engine and read their
// components. Names tie the checks together: clips and sprites are found by path, and KindOf turns
// a controller into a word that the roster sets can compare.
const art::ArtSet& Art() {
  static const art::ArtSet set = art::ArtLibrary::Generate();
  return set;
}

// Tries the casts in order and takes the first match, so a kind derived from another listed kind
// would have to be asked about before its base. Null or an unlisted kind gives "?", which equals
// none of the names the tests look for.
std::string KindOf(const EnemyController* e) {
  if (dynamic_cast<const AttackingEnemyController*>(e)) return "Attacking";
  if (dynamic_cast<const RunningEnemyController*>(e)) return "Running";
  if (dynamic_cast<const ShielderEnemyController*>(e)) return "Shielder";
  if (dynamic_cast<const SpearmanEnemyController*>(e)) return "Spearman";
  if (dynamic_cast<const ThrowingEnemyController*>(e)) return "Throwing";
  if (dynamic_cast<const SorcererEnemyController*>(e)) return "Sorcerer";
  if (dynamic_cast<const NemesisController*>(e)) return "Nemesis";
  if (dynamic_cast<const Projectile*>(e)) return "Projectile";
  return "?";
}

// Counts names, not positions: the frames A, B, A, C give 3, so repeating a frame cannot make a
// short loop pass for a longer one.
size_t DistinctFrames(const art::ClipArt& clip) { return std::set<std::string>(clip.frames.begin(), clip.frames.end()).size(); }

TEST(EnemyArt, EveryFigureHasAnIdleLoopOfFourFramesAndTheActionOfItsKind) {
  // An empty list, as for the spear figures, asks for nothing beyond the idle loop.
  const std::map<std::string, std::vector<std::string>> actions = {
      {"AxeHood", {"Attack"}},  {"ClubEars", {"Attack"}},    {"AxeHelm", {"Attack"}},    {"AxeHorns", {"Attack"}},
      {"RunnerHood", {"Run", "Trapped"}}, {"RunnerEars", {"Run", "Trapped"}},
      {"ShieldHood", {"ShieldDown", "ShieldDownIdle"}}, {"ShieldHelm", {"ShieldDown", "ShieldDownIdle"}},
      {"SpearEars", {}}, {"SpearHelm", {}}, {"SpearHorns", {}},
      {"ThrowerHood", {"Attack", "Empty"}}, {"ThrowerEars", {"Attack", "Empty"}}, {"ThrowerHelm", {"Attack", "Empty"}},
      {"ThrowerHorns", {"Attack", "Empty"}}, {"SorcererHat", {"Attack", "Casting"}}, {"SorcererHorns", {"Attack", "Casting"}},
      {"Nemesis", {"Throw", "Run"}}};
  for (const auto& [figure, clips] : actions) {
    SCOPED_TRACE(figure);
    const art::ClipArt* idle = Art().FindClip("Enemy/" + figure + "/Idle");
    // A fatal check, because the clip is dereferenced next; a missing idle ends the test, and
    // figures later in map order go unchecked.
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);
    EXPECT_GE(DistinctFrames(*idle), 4u);
    for (const std::string& c : clips) EXPECT_NE(Art().FindClip("Enemy/" + figure + "/" + c), nullptr) << c;
  }
  // The attacker's wind-up lasts long enough to be seen coming: its strike comes a third of a second in.
  const art::ClipArt* attack = Art().FindClip("Enemy/AxeHood/Attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_GE(attack->Length(), 0.9);
  const art::ClipArt* thrown = Art().FindClip("Enemy/Nemesis/Throw");
  ASSERT_NE(thrown, nullptr);
  // The size is checked first because the single event is read by index. An event pairs a time in
  // seconds with a name, and this one must sit at the very end of the clip.
  ASSERT_EQ(thrown->events.size(), 1u);
  EXPECT_EQ(thrown->events[0].second, "OnThrowAnimationFinished");
  EXPECT_NEAR(thrown->events[0].first, thrown->Length(), 1e-6);
}

TEST(EnemyArt, TheNemesisStandsAHeadTallerThanHisSoldiersAndEachLookRecolours) {
  const art::SpriteArt* soldier = Art().FindSprite("Enemy/AxeHood/Idle/0");
  const art::SpriteArt* nemesis = Art().FindSprite("Enemy/Nemesis/Idle/0");
  ASSERT_TRUE(soldier && nemesis);
  EXPECT_GE(nemesis->image.Height(), soldier->image.Height() + 8);
  // Guards the front() below as well as setting the least number of looks. The first look is the
  // baseline for all the others.
  ASSERT_GE(Art().enemyLooks.size(), 7u);
  const art::Palette& meadow = Art().enemyLooks.front().second;
  const int skin = meadow.Find("skin_2");
  // Starts at 1 because the baseline compared with itself would never differ.
  for (size_t i = 1; i < Art().enemyLooks.size(); ++i) {
    SCOPED_TRACE(Art().enemyLooks[i].first);
    const art::Palette& look = Art().enemyLooks[i].second;
    bool differs = false;
    // One changed entry is enough. Entry 0 is left out, so a look that differed only there would
    // still fail.
    for (int e = 1; e < art::Palette::SIZE; ++e) differs = differs || !(look.At(e) == meadow.At(e));
    EXPECT_TRUE(differs);
    EXPECT_EQ(look.Find("skin_2"), skin) << "a look changes colours, never entries";
  }
}

// Gives each template test a new engine and newly registered templates, so nothing a test clones
// or changes reaches the next one.
class EnemyTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both libraries are emptied before registration, so the templates are loaded against this
    // test's assets and not against leftovers.
    Assets::Clear();
    TemplateLibrary::Clear();
    RegisterGameAssets();
  }
  // Runs while engine_ still exists, since members are destroyed only after TearDown.
  void TearDown() override { TemplateLibrary::Clear(); }
  Engine engine_;
};

// Every environment fields at least three kinds of its own look, every kind appears somewhere, and the
// last one holds the final nemesis alone.
TEST_F(EnemyTemplates, EachEnvironmentFieldsARosterAndTheLairTheFinalNemesis) {
  // No frame has run when the instance is checked, so cloning alone must set it.
  Clone(TemplateLibrary::Get("GameData"));
  ASSERT_NE(GameData::instance, nullptr);
  const auto& environments = GameData::instance->environments;
  std::set<std::string> everywhere;
  for (size_t i = 0; i < environments.size(); ++i) {
    SCOPED_TRACE("environment " + std::to_string(i));
    std::set<std::string> kinds;
    for (const Template* t : environments[i].enemiesPrefabs) {
      ASSERT_NE(t, nullptr);
      Entity* e = Clone(*t, Vec3{0, 0, 0});
      // Asking for the base class finds whichever kind the template carries; KindOf then tells
      // them apart.
      const auto* enemy = e->GetComponent<EnemyController>();
      ASSERT_NE(enemy, nullptr) << t->Name();
      kinds.insert(KindOf(enemy));
      EXPECT_TRUE(e->CompareTag("Enemy")) << t->Name();
      EXPECT_NE(e->GetComponent<Collider>(), nullptr) << t->Name();
      EXPECT_NE(e->GetComponent<Animator>(), nullptr) << t->Name();
      EXPECT_NE(e->GetComponent<SpriteRenderer>()->sprite, nullptr) << t->Name();
      EXPECT_NE(enemy->destructor.debrisMaterial, nullptr) << t->Name() << ": its debris keeps its colours";
      engine_.Destroy(e);
    }
    // Merges this roster into the union that is checked after the loop. With no environments the
    // union stays empty and those checks fail.
    everywhere.insert(kinds.begin(), kinds.end());
    // Written as i + 1 so that nothing is subtracted from an unsigned size. With four environments
    // only i = 3 takes this branch.
    if (i + 1 == environments.size()) {
      EXPECT_TRUE(environments[i].spawnOnlyOneEnemy);
      // The set below merges duplicates, so two nemeses would look like one there; the prefab
      // count is what rules that out.
      ASSERT_EQ(environments[i].enemiesPrefabs.size(), 1u);
      EXPECT_EQ(kinds, std::set<std::string>{"Nemesis"});
    } else {
      // Distinct kinds count, not prefabs: two attackers, a runner and a spearman make 3.
      EXPECT_GE(kinds.size(), 3u);
    }
  }
  for (const char* kind : {"Attacking", "Running", "Shielder", "Spearman", "Throwing", "Sorcerer", "Nemesis"}) {
    EXPECT_TRUE(everywhere.count(kind)) << kind;
  }
  // A frame of zero seconds lets the engine process the destroyed clones without advancing time.
  engine_.Frame(0.0f);
}

TEST_F(EnemyTemplates, TheNemesesAndTheirRockAreCompleteAndTheMenuOneOutrunsTheWorld) {
  Entity* menu = Clone(TemplateLibrary::Get("NemesisMenu"), Vec3{0, 0, 0});
  Entity* final = Clone(TemplateLibrary::Get("NemesisFinal"), Vec3{0, 0, 0});
  auto* m = menu->GetComponent<NemesisController>();
  auto* f = final->GetComponent<NemesisController>();
  ASSERT_TRUE(m && f);
  // The negated "or" requires both to be false: the menu's nemesis is not final and does not run
  // on the hero's approach.
  EXPECT_FALSE(m->IsFinalEnemy() || m->runWhenClose);
  EXPECT_TRUE(f->finalEnemy && f->runWhenClose);
  // The fastest world: the last speed level (x 1.5) under the fury's boost (x 2) of a 72 base.
  EXPECT_GT(m->runningSpeed, 72.0f * 1.5f * 2.0f);
  // 72 is the base world speed, so even with no speed bonus the ground gains on him.
  EXPECT_LT(f->runningSpeed, 72.0f) << "the hero can catch the final nemesis";
  // Fatal, because the prefab is dereferenced for the clone below.
  ASSERT_NE(m->projectilePrefab, nullptr);
  EXPECT_NE(m->projectileSpawn.Get(), nullptr);
  Entity* rock = Clone(*m->projectilePrefab, Vec3{0, 0, 0});
  EXPECT_NE(rock->GetComponent<NemesisRock>(), nullptr);
  EXPECT_TRUE(rock->GetComponent<Collider>()->isTrigger);
  engine_.Frame(0.0f);
}

}  // namespace
}  // namespace grondel::testing
