#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "game/MainSceneFixture.h"
#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "menus/Loader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "support/GameAssets.h"
#include "support/TempData.h"

namespace grondel {
namespace {

TEST(Loader, CapsTheResolutionKeepingTheScreensAspect) {
  struct Case {
    int w, h, expectedW, expectedH;
  } cases[] = {
      {2560, 1440, 1280, 720},  // 16:9, twice the cap
      {2880, 1440, 1280, 640},  // wider than 16:9: capped by the width
      {1440, 1080, 960, 720},   // narrower: capped by the height
      {1280, 720, 1280, 720},   // at the cap: untouched
      {800, 600, 800, 600},     // below it: untouched
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    Loader::CappedResolution(c.w, c.h, 1280, 720, w, h);
    EXPECT_EQ(w, c.expectedW) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.expectedH) << c.w << " x " << c.h;
  }
}

/// The real loading scene: it fades in after a blank first frame, fills its bar without ever moving it
/// back, holds "Main" until its fade out is over and then hands over.
TEST(Loader, LoadsMainBehindTheSplashAndHandsOverAfterTheFadeOut) {
  testing::RegisterGameAssets();
  testing::TempDir dir;
  Files::SetPersistentDataPath(dir.Path());
  Engine engine;
  engine.System<InputSystem>();
  ProgramServices::MakeAll();
  engine.Scenes().LoadNow("Loading");
  Loader* loader = engine.Find("Loader")->GetComponent<Loader>();
  ASSERT_TRUE(loader);
  Image* bar = loader->progressImage.Get();
  Image* picture = loader->image.Get();
  const float imageAlpha = loader->imageAlpha;

  engine.Frame(1.0f / 60);
  EXPECT_EQ(picture->color.a, 0.0f) << "the first frame shows nothing";
  EXPECT_EQ(bar->color.a, 0.0f);
  EXPECT_EQ(Application::TargetFrameRate(), 60);

  std::vector<float> fills;
  float maxPictureAlpha = 0.0f;
  bool sawLoading = false, handedOver = false;
  // The scene is read on a worker thread: give it wall-clock time, as real frames would.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!handedOver && std::chrono::steady_clock::now() < giveUp) {
    engine.Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (SceneManager::ActiveSceneName() == "Main") {
      handedOver = true;
      break;
    }
    sawLoading = sawLoading || loader->GetStep() == Loader::Step::Loading;
    fills.push_back(bar->fillAmount);
    maxPictureAlpha = std::max(maxPictureAlpha, picture->color.a);
    EXPECT_FALSE(GameController::instance) << "Main waits for the fade out";
  }
  ASSERT_TRUE(handedOver);
  EXPECT_TRUE(sawLoading);
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "the bar never moves back";
  EXPECT_EQ(fills.back(), 1.0f);
  EXPECT_LE(maxPictureAlpha, imageAlpha + 1e-6f);
  // Fade in 0.3 s and fade out 1 s at least.
  EXPECT_GE(fills.size(), 78u);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(GameController::instance);
}

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

/// The bar's first half is the content made at start-up (all made outside the program), the second the
/// scene's load as the platform reports it (0.1 opened, 0.4 read, 0.9 checked), and full at the end: every
/// value the bar takes is one of these, in this order.
TEST(Loader, TheBarShowsTheContentThenTheLoadAndEndsFull) {
  testing::TempDataRoot data;
  data.Write("scenes/Main.json", R"({"entities": [{"name": "Stand-in"}]})");
  data.Write("scenes/Splash.json", R"({"entities": [
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
      {"name": "Bar", "id": "bar", "components": [{"Image": {"type": "Filled", "fillAmount": 0}}]}]},
    {"name": "Loader", "components": [{"Loader": {"progressImage": "bar", "fadeInDuration": 0.05,
                                                  "fadeOutDuration": 0.05}}]}]})");
  Engine engine;
  engine.System<InputSystem>();
  engine.Scenes().LoadNow("Splash");
  Image* bar = engine.Find("Canvas/Bar")->GetComponent<Image>();
  const std::vector<float> table = {0.0f, 0.5f, 0.55f, 0.7f, 0.95f, 1.0f};
  std::vector<float> seen;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (SceneManager::ActiveSceneName() != "Main" && std::chrono::steady_clock::now() < giveUp) {
    if (seen.empty() || seen.back() != bar->fillAmount) seen.push_back(bar->fillAmount);
    engine.Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Main");
  size_t at = 0;
  for (const float value : seen) {
    while (at < table.size() && std::abs(table[at] - value) > 1e-6f) ++at;
    EXPECT_LT(at, table.size()) << value << " is not a step of the bar, or came out of order";
  }
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5f), seen.end()) << "the content's half shows before the load";
}

}  // namespace
}  // namespace grondel
