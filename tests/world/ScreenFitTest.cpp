// The picture fitted to the window, in the real scenes: every control of every scene on screen and
// pressable for windows from 4:3 to 21:9, and the fit made again when the window changes size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MainSceneFixture.h"
#include "hero/GrondelController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "world/CameraAspectRatio.h"
#include "world/CameraController.h"

namespace grondel::testing {
namespace {

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// 4:3, 16:10, 16:9, a phone's 19.5:9, 21:9.
constexpr Size SIZES[] = {{1024, 768}, {1280, 800}, {1280, 720}, {2340, 1080}, {2560, 1080}};

/// The part of the screen the scene's camera shows (the side bars of a wide window left out).
Rect Shown() {
  const float bar = Camera::Main() ? Camera::Main()->BarWidth() : 0.0f;
  return {bar, 0.0f, static_cast<float>(Screen::Width()) - 2.0f * bar, static_cast<float>(Screen::Height())};
}

bool Inside(const Rect& r, const Rect& in) {
  constexpr float SLACK = 0.5f;  // a pixel's rounding
  return r.x >= in.x - SLACK && r.y >= in.y - SLACK && r.x + r.width <= in.x + in.width + SLACK &&
         r.y + r.height <= in.y + in.height + SLACK;
}

TEST_F(MainSceneTest, EveryControlOfEverySceneIsOnScreenAndPressableFromFourByThreeToTwentyOneByNine) {
  for (const char* scene : {"Main", "Skills Menu", "Info Menu"}) {
    for (const Size& size : SIZES) {
      SCOPED_TRACE(std::string(scene) + " at " + size.Name());
      Queue(InputEvent::Resize(size.width, size.height));
      Frames(1);
      engine.Scenes().LoadNow(scene);
      Frames(3);
      std::vector<Selectable*> controls;
      for (const Entity* root : engine.Roots()) root->GetComponentsInChildren(controls);
      ASSERT_FALSE(controls.empty());
      const Rect shown = Shown();
      for (Selectable* control : controls) {
        if (!control->IsActiveAndEnabled() || !control->IsInteractable()) continue;
        const Rect r = control->ScreenRect();
        const std::string name = control->GetEntity().Name();
        EXPECT_TRUE(Inside(r, shown)) << name << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
        EXPECT_EQ(engine.System<UiSystem>().HitTest({r.x + r.width / 2, r.y + r.height / 2}), control) << name;
      }
    }
  }
}

// A live resize fits the view again at once: the hero whole on screen, the bottom edge of the view where
// it was made, and the shakes returning to the new place.
TEST_F(MainSceneTest, AResizedWindowIsFittedAgainAtOnce) {
  Camera& camera = *Camera::Main();
  const float madeSize = camera.orthographicSize;
  const float madeBottom = camera.GetEntity().Position().y - madeSize;
  ASSERT_EQ(madeSize, 54.0f);
  for (const Size& size : {Size{960, 720}, Size{2560, 1080}, Size{1024, 768}, Size{1280, 720}}) {
    SCOPED_TRACE(size.Name());
    Queue(InputEvent::Resize(size.width, size.height));
    Frames(2);
    const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    EXPECT_EQ(camera.orthographicSize, CameraAspectRatio::FittedSize(madeSize, aspect));
    EXPECT_FLOAT_EQ(camera.GetEntity().Position().y - camera.orthographicSize, madeBottom);
    EXPECT_EQ(CameraController::instance->BasePosition().y, camera.GetEntity().Position().y);
    const Bounds hero = GrondelController::instance->GetComponent<SpriteRenderer>()->GetBounds();
    const Vec3 low = camera.WorldToScreenPoint(hero.Min());
    const Vec3 high = camera.WorldToScreenPoint(hero.Max());
    EXPECT_TRUE(Inside({low.x, low.y, high.x - low.x, high.y - low.y}, Shown()))
        << "the hero from " << low.x << " to " << high.x << " of " << size.width;
  }
}

}  // namespace
}  // namespace grondel::testing
