/*
 * Writes two small scenes into a temporary data root, then drives scene changes through the engine
 * and checks what survives. A change asked for through SceneManager takes effect inside a later
 * Engine::Frame, and a scene that cannot be loaded surfaces as a DataError thrown from that call.
 * Entities that may vanish are held by Ref or looked up again by name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Probe.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/scene/SceneManager.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is static and outlives a test, so a "local:destroy" left by an earlier one could
    // satisfy the search below.
    Journal().clear();
    data.Write("scenes/First.json", R"({"entities": [
      {"name": "Keeper", "keepAcrossSceneLoads": true, "components": [{"Probe": {"label": "keeper"}}],
       "children": [{"name": "Kept child"}]},
      {"name": "Local", "components": [{"Probe": {"label": "local"}}]}]})");
    data.Write("scenes/Second.json", R"({"entities": [{"name": "Newcomer"}]})");
  }
  TempDataRoot data;
  Engine engine;
};

TEST_F(Scenes, ChangeKeepsPersistentEntitiesAndDestroysTheRest) {
  engine.Scenes().LoadNow("First");
  Ref<Entity> keeper(engine.Find("Keeper"));
  Ref<Entity> local(engine.Find("Local"));
  engine.Frame(0.02f);

  SceneManager::LoadScene("Second");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First") << "switches at the end of the frame";
  engine.Frame(0.02f);

  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  EXPECT_TRUE(keeper);
  EXPECT_NE(keeper->FindChild("Kept child"), nullptr);
  EXPECT_FALSE(local);
  EXPECT_NE(engine.Find("Newcomer"), nullptr);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "local:destroy"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "keeper:destroy"), Journal().end());
}

TEST_F(Scenes, BrokenSceneLeavesTheCurrentOneInPlace) {
  engine.Scenes().LoadNow("First");
  data.Write("scenes/Broken.json", R"({"entities": [{"bad": 1}]})");
  SceneManager::LoadScene("Broken");
  EXPECT_THROW(engine.Frame(0.02f), DataError);
  EXPECT_NE(engine.Find("Local"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine.Scenes().LoadNow("First");
  auto load = SceneManager::LoadSceneAsync("Second");
  load->allowSceneActivation = false;
  // Loading goes on in the background, so frames alternate with 2 ms sleeps until progress reaches
  // 0.9. The limit of 200 rounds keeps a stuck load from hanging the test.
  for (int i = 0; i < 200 && load->Progress() < 0.9f; ++i) {
    engine.Frame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Further frames show that 0.9 is a resting point, not a value passed on the way.
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(engine.Find("Newcomer"), nullptr);
  EXPECT_NE(engine.Find("Local"), nullptr);

  load->allowSceneActivation = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_NE(engine.Find("Newcomer"), nullptr);
  EXPECT_EQ(engine.Find("Local"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

TEST_F(Scenes, BackgroundLoadOfABrokenSceneRaisesOnTheMainThread) {
  data.Write("scenes/Broken.json", "{");
  auto load = SceneManager::LoadSceneAsync("Broken");
  bool raised = false;
  // Which frame delivers the error depends on the loader's timing, so each one is guarded and the
  // loop ends at the first error.
  for (int i = 0; i < 500 && !raised; ++i) {
    try {
      engine.Frame(0.02f);
    } catch (const DataError&) {
      raised = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(raised);
  EXPECT_FALSE(load->IsDone());
}

}  // namespace
}  // namespace grondel::testing
