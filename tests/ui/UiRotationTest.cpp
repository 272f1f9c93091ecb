// Turned elements: images, texts and their children are drawn turned about their pivots, and touches
// hit controls where they are drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::BLACK;
using testing::HeadlessFrame;
using testing::Near;

constexpr Color32 YELLOW{255, 255, 0, 255};

/// A 320 × 180 picture whose canvas units are pixels, and an element 100 × 40 centred at (160, 90).
struct TurnedUi {
  // The frame and the reference resolution have the same size, so canvas units can be used
  // directly as pixel positions in the probes.
  TurnedUi() : f(320, 180) {
    canvasEntity = f.engine->CreateEntity("Canvas");
    canvasEntity->AddComponent<Canvas>()->referenceResolution = {320, 180};
  }
  // The anchors sit at the parent's corner and the pivot in the middle, so centre is measured from
  // that corner and a rotation turns the element about its own middle. Without a parent it goes on
  // the canvas.
  Entity* Element(const std::string& name, Vec2 centre, Vec2 size, Entity* parent = nullptr) {
    Entity* e = f.engine->CreateEntity(name, parent ? parent : canvasEntity);
    auto* ui = e->AddComponent<UiRect>();
    ui->anchorMin = ui->anchorMax = {0, 0};
    ui->pivot = {0.5f, 0.5f};
    ui->anchoredPosition = centre;
    ui->sizeDelta = size;
    return e;
  }
  // The events are queued before the first frame, so with a count above one the later frames run
  // without new input.
  void Frames(int n, std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) f.engine->System<InputSystem>().Queue(e);
    for (int i = 0; i < n; ++i) f.Draw();
  }
  /// The extent of the pixels that are not black.
  Rect LitBox() const {
    // The box starts inside out, so any lit pixel replaces all four limits, and x1 stays at -1
    // when nothing is lit.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = 0; y < 180; ++y) {
      for (int x = 0; x < 320; ++x) {
        const Color32 c = f.At(x, y);
        if (c.r + c.g + c.b < 60) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    // Both limits are lit pixels, hence the + 1: columns 10 to 12 are 3 wide.
    return x1 < 0 ? Rect{} : Rect(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1));
  }

  HeadlessFrame f;
  Entity* canvasEntity;
};

// The flag lit says whether the point should show the element or, in the touch test, whether a tap
// there should click.
struct Probe {
  const char* what;
  Vec2 at;
  bool lit;
};

TEST(UiRotation, ATurnedSplashIsDrawnTurnedAboutItsPivot) {
  // 30 degrees counter-clockwise about the centre: the corner (+50, +20) goes to about (+33.3, +42.3).
  const std::vector<Probe> probes = {
      {"near the turned upper-right corner", {160 + 30.0f, 90 + 38.0f}, true},
      {"near the turned lower-left corner", {160 - 30.0f, 90 - 38.0f}, true},
      {"the centre", {160, 90}, true},
      {"the unturned upper-left corner", {160 - 45.0f, 90 + 18.0f}, false},
      {"the unturned lower-right corner", {160 + 45.0f, 90 - 18.0f}, false},
  };
  TurnedUi ui;
  Entity* splash = ui.Element("Splash", {160, 90}, {100, 40});
  splash->AddComponent<Image>()->color = {1, 1, 0, 1};
  splash->SetLocalRotation(30);
  ui.Frames(1);
  // Turning a probe back by 30 degrees shows why it is in or out. The offset (30, 38) becomes
  // about (45, 18), within the half size of 50 × 20, while (-45, 18) becomes about (-30, 38),
  // which is too high.
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_TRUE(Near(ui.f.At(int(p.at.x), int(p.at.y)), p.lit ? YELLOW : BLACK, 8));
  }
  // The pivot decides what it turns about: pivoted at its left end, it swings up from there.
  auto* rect = splash->GetComponent<UiRect>();
  // The element lay over x 110..210. Turned by 90 degrees about its left end it stands over x
  // 90..130 from y 90 upwards, so (110, 170) is covered and (150, 90) is not.
  rect->pivot = {0, 0.5f};
  rect->anchoredPosition = {110, 90};
  splash->SetLocalRotation(90);
  ui.Frames(1);
  EXPECT_TRUE(Near(ui.f.At(110, 170), YELLOW, 8)) << "reaches up from the pivot";
  EXPECT_TRUE(Near(ui.f.At(150, 90), BLACK, 8)) << "nothing left where it lay";
}

TEST(UiRotation, ChildrenAndTextsTurnWithTheirParent) {
  TurnedUi ui;
  Entity* bar = ui.Element("Bar", {160, 90}, {100, 20});
  // The bar's corner is at (110, 80), which puts the tip's centre at (200, 90). A quarter turn
  // about (160, 90) carries the offset (40, 0) to (0, 40), hence the probe at (160, 130).
  Entity* tip = ui.Element("Tip", {90, 10}, {20, 20}, bar);  // at the bar's right end, in the bar's rectangle
  tip->GetComponent<UiRect>()->anchorMin = tip->GetComponent<UiRect>()->anchorMax = {0, 0};
  tip->AddComponent<Image>()->color = {1, 1, 0, 1};
  ui.Frames(1);
  EXPECT_TRUE(Near(ui.f.At(200, 90), YELLOW, 8));
  bar->SetLocalRotation(90);
  ui.Frames(1);
  EXPECT_TRUE(Near(ui.f.At(200, 90), BLACK, 8)) << "the tip left its unturned place";
  EXPECT_TRUE(Near(ui.f.At(160, 130), YELLOW, 8)) << "and went up with the bar";
  // The tip is hidden because LitBox measures all lit pixels and must see the label alone.
  tip->SetActive(false);

  Entity* label = ui.Element("Label", {160, 90}, {200, 60});
  auto* text = label->AddComponent<Text>();
  text->text = "MMMMMMMM";
  text->fontSize = 24;
  text->alignment = Text::Alignment::MiddleCenter;
  ui.Frames(1);
  const Rect flat = ui.LitBox();
  // Has to come before the comparisons of shape, which an empty box would fail. The checks on the
  // bar have already run by then.
  if (flat.width == 0) GTEST_SKIP() << "no font on this machine";
  EXPECT_GT(flat.width, flat.height * 2);
  label->SetLocalRotation(90);
  ui.Frames(1);
  const Rect turned = ui.LitBox();
  EXPECT_GT(turned.height, turned.width * 2) << "the line stands upright";
  // The line's former width becomes its height. A few pixels are allowed because turned letters
  // cover their edge pixels differently.
  EXPECT_NEAR(turned.height, flat.width, 3);
  EXPECT_NEAR(turned.x + turned.width * 0.5f, 160, 3) << "about the label's centre";
}

TEST(UiRotation, TouchesHitATurnedButtonWhereItIsDrawn) {
  TurnedUi ui;
  Entity* e = ui.Element("Turned", {160, 90}, {100, 40});
  e->AddComponent<Image>()->color = {1, 1, 0, 1};
  std::vector<std::string> clicks;
  e->AddComponent<Button>()->onClick.Subscribe([&clicks] { clicks.push_back("Turned"); });
  e->SetLocalRotation(30);
  ui.Frames(1);
  // The second tap lies in the unturned rectangle, x 110..210 and y 70..110, but outside the
  // turned one, so a hit test that ignores rotation would click there.
  const std::vector<Probe> taps = {
      {"inside, near a turned corner", {190, 128}, true},
      {"inside the unturned rectangle only", {115, 108}, false},
      {"the centre", {160, 90}, true},
  };
  for (const Probe& t : taps) {
    SCOPED_TRACE(t.what);
    clicks.clear();
    // Press and release go into separate frames, and one more frame runs before counting, so a
    // click raised late is still seen.
    ui.Frames(1, {InputEvent::TouchDown(0, t.at)});
    ui.Frames(1, {InputEvent::TouchUp(0, t.at)});
    ui.Frames(1);
    EXPECT_EQ(clicks.size(), t.lit ? 1u : 0u);
  }
}

}  // namespace
}  // namespace grondel
