// Clones of the pool in the real "Main": every template the scene keeps clones of comes back from a trip
// through play exactly as a fresh clone of it, and the final nemesis, reused across a restart, ends the
// second run by his escape as he ended the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adversaries/BonusController.h"
#include "adversaries/EnemyController.h"
#include "adversaries/NemesisController.h"
#include "adversaries/NemesisRock.h"
#include "adversaries/ObstacleController.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "support/MainRun.h"
#include "world/SpawnController.h"

namespace grondel::testing {
namespace {

using GrondelState = GrondelController::State;
/// The surface of the scene's ground tiles.
constexpr float GROUND_Y = -28.0f;

class PooledClonesTest : public MainRunTest {
 protected:
  GrondelController& Hero() { return *GrondelController::instance; }
  GameController& Game() { return *GameController::instance; }

  void PressKey(Key key) {
    engine->System<InputSystem>().Queue(InputEvent::KeyDown(key));
    Frame();
    engine->System<InputSystem>().Queue(InputEvent::KeyUp(key));
  }
  /// Play, the rock on the seated hero, his hit animation: the run has begun.
  void StartRun() {
    Game().playButton->Click();
    for (int i = 0; i < 900 && Hero().GetStateId() != GrondelState::Running; ++i) Frame();
    ASSERT_EQ(Hero().GetStateId(), GrondelState::Running);
  }
  bool IsInPool(const Entity& root) const { return root.Parent() && root.Parent()->Name() == "Clone Pool"; }
};

/// What play does to a clone of this kind, as far as its components tell: it lives a while beside the
/// running hero (moves with the world, animates, attacks, falls), then ends as its kind ends (escapes
/// and is hit, is smashed, is collected, lands, times out). Anything still out is given back.
void PlayThrough(Entity& root, GrondelController& hero, const std::function<void(int)>& frames) {
  Ref<Entity> clone(&root);
  if (auto* rock = root.GetComponent<NemesisRock>()) rock->SetTarget(hero.GetEntity());
  frames(40);
  if (!clone) return;
  const Vec2 at = hero.GetEntity().Position().XY();
  if (auto* nemesis = root.GetComponent<NemesisController>()) {
    nemesis->Run();
    frames(10);
    if (clone) nemesis->OnCleanup();
  }
  if (!clone) return;
  if (auto* enemy = root.GetComponent<EnemyController>()) {
    enemy->TakeDynamicHit(at, 300.0f);
  } else if (auto* obstacle = root.GetComponent<ObstacleController>()) {
    obstacle->DynamicDestruct(at, 300.0f);
  } else if (auto* bonus = root.GetComponent<BonusController>()) {
    bonus->Collect();
  }
  frames(120);
  if (clone) ReleaseClone(*clone);
}

std::string Describe(const Entity& e) {
  const Vec3 p = e.LocalPosition();
  const Vec3 s = e.LocalScale();
  return e.Name() + " active " + std::to_string(e.IsActiveSelf()) + " layer " + std::to_string(e.Layer()) +
         " tag " + e.Tag() + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
         " turned " + std::to_string(e.LocalRotation()) + " scale " + std::to_string(s.x) + "," +
         std::to_string(s.y) + " children " + std::to_string(e.Children().size());
}

/// Every entity, component, designer field and run-time state of `reused` equal to those of `fresh`.
void ExpectSameAsFresh(const Entity& reused, const Entity& fresh, const std::string& where) {
  ASSERT_EQ(Describe(reused), Describe(fresh)) << where;
  ASSERT_EQ(reused.Components().size(), fresh.Components().size()) << where;
  for (size_t i = 0; i < fresh.Components().size(); ++i) {
    const Component& r = *reused.Components()[i];
    const Component& f = *fresh.Components()[i];
    const TypeInfo& type = f.GetType();
    const std::string what = where + "/" + type.name;
    ASSERT_EQ(&r.GetType(), &type) << what;
    EXPECT_EQ(r.IsEnabled(), f.IsEnabled()) << what;
    OrderedJson rf, ff;
    WriteFields(type, type.objectOf(const_cast<Component*>(&r)), rf);
    WriteFields(type, type.objectOf(const_cast<Component*>(&f)), ff);
    EXPECT_EQ(rf.dump(), ff.dump()) << what << ": designer fields";
    EXPECT_TRUE(type.SameState(type.objectOf(const_cast<Component*>(&r)), type.objectOf(const_cast<Component*>(&f))))
        << what << ": run-time state";
  }
  for (size_t i = 0; i < fresh.Children().size(); ++i) {
    ExpectSameAsFresh(*reused.Children()[i], *fresh.Children()[i], where + "/" + fresh.Children()[i]->Name());
  }
}

TEST_F(PooledClonesTest, EveryKeptTemplateComesBackFromPlayAsAFreshCloneOfIt) {
  OpenMain({.save = R"({"livesLevel":0,"jumpLevel":3})", .seed = 5});
  Frames(2);
  // Taken by the running state when the run starts: contacts break the foe and cost nothing.
  Hero().godMode = true;
  StartRun();
  // The spawner closed: it would take for its spawns the clones this test gives back.
  SpawnController::instance->OnGameOver();
  ClonePool& pool = ClonePool::Get();
  std::vector<const Template*> templates;
  pool.KeptTemplates(templates);
  // Enemies of every kind, the nemesis, obstacles, bonuses, their effects and thrown things.
  ASSERT_GE(templates.size(), 20u);
  // The final nemesis ends the run when he is hit or escapes: he comes last, so that the others play
  // beside a running hero in a moving world for as long as the hero lasts.
  const Template* finalNemesis = &TemplateLibrary::Get("NemesisFinal");
  ASSERT_NE(std::find(templates.begin(), templates.end(), finalNemesis), templates.end());
  std::stable_partition(templates.begin(), templates.end(), [&](const Template* t) { return t != finalNemesis; });
  const auto frames = [this](int n) { Frames(n); };
  for (const Template* t : templates) {
    const std::string name = t->Root().name;
    const Vec3 at{Hero().GetEntity().Position().x + 30.0f, GROUND_Y + 18.0f, 0.0f};
    Entity* first = TakeClone(*t, at);
    ASSERT_TRUE(first) << name;
    PlayThrough(*first, Hero(), frames);
    ASSERT_TRUE(IsInPool(*first)) << name << " went back to the pool";

    // The same draws from the random sequence for both: a creation hook's (an obstacle's turn, a
    // particle seed) and the reuse's.
    Random::Seed(77);
    Entity* again = TakeClone(*t, at);
    ASSERT_EQ(again, first) << name << ": the clone given back is the one taken";
    Random::Seed(77);
    Entity* fresh = Clone(*t, at);
    ASSERT_TRUE(fresh) << name;
    ExpectSameAsFresh(*again, *fresh, name);
    engine->Destroy(fresh);
    ReleaseClone(*again);
    Frame();
  }
}

TEST_F(PooledClonesTest, TheReusedFinalNemesisEndsTheSecondRunByHisEscapeAsHeEndedTheFirst) {
  // Fast enough that the fleeing nemesis still comes at the hero; two jumps in the air carry him over.
  OpenMain({.save = R"({"speedLevel":5,"jumpLevel":3,"livesLevel":0,"jumpTutorialCompleted":true,)"
                    R"("attackTutorialCompleted":true})",
            .seed = 3,
            .shotsVariable = "GRONDEL_NEMESIS_SHOTS",
            .shotPrefix = "nemesis"});
  Frames(2);
  const Template& finalNemesis = TemplateLibrary::Get("NemesisFinal");
  ClonePool& pool = ClonePool::Get();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    StartRun();
    const long reused = pool.Reused();
    Ref<Entity> nemesis(TakeClone(finalNemesis, {Hero().GetEntity().Position().x + 160.0f, GROUND_Y + 18.0f, 0.0f}));
    ASSERT_TRUE(nemesis);
    if (run == 2) { EXPECT_EQ(pool.Reused(), reused + 1) << "the nemesis of the first run, taken again"; }
    // The player jumps when he comes within reach, and again at the top of the first jump.
    int jumpedAt = -1;
    int frames = 0;
    std::vector<GrondelState> states{Hero().GetStateId()};
    for (; frames < 1200 && !Game().IsGameOver(); ++frames) {
      if (states.back() != Hero().GetStateId()) states.push_back(Hero().GetStateId());
      Entity* n = nemesis.Get();
      const float dx = n ? n->Position().x - Hero().GetEntity().Position().x : 1e9f;
      if (jumpedAt < 0 && dx < 34.0f) {
        PressKey(Key::C);
        jumpedAt = frames;
      } else if (jumpedAt >= 0 && frames == jumpedAt + 14) {
        PressKey(Key::C);
      } else {
        Frame();
      }
    }
    ASSERT_TRUE(Game().IsGameOver()) << "the run ends within 20 s of the nemesis's arrival";
    if (states.back() != Hero().GetStateId()) states.push_back(Hero().GetStateId());
    // Straight from the run to the end: no contact, no final hit.
    EXPECT_EQ(states, (std::vector<GrondelState>{GrondelState::Running, GrondelState::GameOver}));
    EXPECT_FALSE(Hero().IsFinalEnemyKilled()) << "lost: he escaped";
    EXPECT_FALSE(nemesis) << "he left the play area";
    // The tap that restarts, once the input cool-down has passed.
    Frames(150);
    engine->System<InputSystem>().Queue(InputEvent::TouchDown(0, {640.0f, 360.0f}));
    Frame();
    engine->System<InputSystem>().Queue(InputEvent::TouchUp(0, {640.0f, 360.0f}));
    for (int i = 0; i < 300 && Game().GetState() != GameController::State::Menu; ++i) Frame();
    Frames(90);
  }
}

}  // namespace
}  // namespace grondel::testing
