#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;
using testing::Near;
using testing::BLACK;

/// A headless picture of 320 × 180 with a canvas whose reference resolution is the same, so canvas units
/// are pixels.
struct UiFrame {
  UiFrame() : f(320, 180) {
    canvasEntity = f.engine->CreateEntity("Canvas");
    canvas = canvasEntity->AddComponent<Canvas>();
    canvas->referenceResolution = {320, 180};
  }

  // Both anchors and the pivot sit at the parent's bottom-left corner, so r reads as an offset
  // from that corner plus a plain size. Directly under the canvas, r is therefore a pixel
  // rectangle. Under another element it is relative: {0, 0, 80, 40} inside a button at (200, 20)
  // covers 200 to 280 across and 20 to 60 up.
  Entity* Element(const std::string& name, Rect r, Entity* parent = nullptr) {
    Entity* e = f.engine->CreateEntity(name, parent ? parent : canvasEntity);
    auto* ui = e->AddComponent<UiRect>();
    ui->anchorMin = ui->anchorMax = {0, 0};
    ui->pivot = {0, 0};
    ui->anchoredPosition = {r.x, r.y};
    ui->sizeDelta = {r.width, r.height};
    return e;
  }

  Button* AddButton(const std::string& name, Rect r, Color color, std::vector<std::string>& clicks) {
    Entity* e = Element(name, r);
    e->AddComponent<Image>()->color = color;
    auto* b = e->AddComponent<Button>();
    // The callback holds a reference to clicks, so the list must still exist in any frame that can
    // raise a click. The name is copied because the parameter may refer to a temporary that is
    // gone after this call.
    b->onClick.Subscribe([&clicks, name] { clicks.push_back(name); });
    return b;
  }

  /// Runs frames with the given events queued before the first of them.
  void Frames(int n, std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) f.engine->System<InputSystem>().Queue(e);
    for (int i = 0; i < n; ++i) f.Draw();
  }
  // Press and release go into separate frames, so the control is held for one frame before it is
  // let go. The third frame carries no events and puts a gap between this release and the next
  // tap.
  void Tap(Vec2 p, Vec2 release) {
    Frames(1, {InputEvent::TouchDown(0, p)});
    Frames(1, {InputEvent::TouchUp(0, release)});
    Frames(1);
  }

  HeadlessFrame f;
  Entity* canvasEntity;
  Canvas* canvas;
};

TEST(UiLayout, AnchorsPivotsAndSizesPlaceTheRectangle) {
  const Rect parent{100, 50, 200, 100};
  // The pivot lands on the anchor point plus the position, and the size is added to the area the
  // anchors span. For the top-right case the anchor is (300, 150), the offset moves it to (290,
  // 140), and a 40 × 20 box hanging from its own top-right corner starts at (250, 120). With
  // stretched anchors a negative size is a margin: 200 − 20 gives a width of 180.
  const struct {
    const char* what;
    Vec2 anchorMin, anchorMax, position, size, pivot;
    Rect expected;
  } cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f}, {180, 90, 40, 20}},
      {"bottom-left corner, moved", {0, 0}, {0, 0}, {10, 5}, {40, 20}, {0, 0}, {110, 55, 40, 20}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {1, 1}, {250, 120, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}, {110, 55, 180, 90}},
      {"stretched across, fixed height at the top", {0, 1}, {1, 1}, {0, 0}, {0, 30}, {0.5f, 1}, {100, 120, 200, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.size;
    r.pivot = c.pivot;
    EXPECT_EQ(r.Layout(parent), c.expected);
  }
}

TEST(UiLayout, TheCanvasScalesWithTheScreen) {
  // These sizes are measured against the canvas's default reference resolution. A match of 0 takes
  // the width ratio and 1 the height ratio; in between, the two blend geometrically. At 1280 × 180
  // the ratios are 1 and 0.25, and halfway gives √(1 × 0.25) = 0.5, where a plain average would
  // give 0.625.
  const struct {
    int w, h;
    float match;
    float scale;
  } cases[] = {{1280, 720, 0.5f, 1.0f}, {2560, 1440, 0.5f, 2.0f}, {640, 720, 0.0f, 0.5f}, {640, 720, 1.0f, 1.0f},
               {1280, 180, 0.5f, 0.5f}};
  Canvas canvas;
  for (const auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // The screen size is static state that outlives this test, so it must not stay at the last
  // case's 1280 × 180.
  Screen::SetSize(1280, 720);
}

TEST(UiControls, TheTopmostControlUnderATouchIsClicked) {
  UiFrame ui;
  std::vector<std::string> clicks;
  ui.AddButton("Left", {10, 10, 100, 50}, Color::Red(), clicks);
  ui.AddButton("Right", {80, 10, 100, 50}, {0, 1, 0, 1}, clicks);  // made later: on top where they overlap
  Button* off = ui.AddButton("Off", {200, 100, 50, 50}, {0, 0, 1, 1}, clicks);
  off->interactable = false;
  ui.AddButton("Under the label", {200, 20, 80, 40}, Color::White(), clicks);
  Entity* label = ui.Element("Label", {0, 0, 80, 40}, ui.f.engine->Find("Under the label"));
  label->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};  // a child graphic belongs to its button

  // Left covers x from 10 to 110 and Right from 80 to 180, so a press at 90 lies inside both and
  // tells the stacking order apart. A click needs the press and the release on the same button,
  // which the last two rows break from either side.
  const struct {
    const char* what;
    Vec2 press, release;
    std::vector<std::string> clicks;
  } cases[] = {
      {"left only", {20, 20}, {21, 21}, {"Left"}},
      {"overlap goes to the later", {90, 20}, {90, 20}, {"Right"}},
      {"right only", {170, 50}, {170, 50}, {"Right"}},
      {"nothing there", {300, 170}, {300, 170}, {}},
      {"not interactable", {220, 120}, {220, 120}, {}},
      {"through a child graphic", {230, 40}, {230, 40}, {"Under the label"}},
      {"released outside", {20, 20}, {150, 150}, {}},
      {"pressed outside, released on it", {150, 150}, {20, 20}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same buttons serve all the cases, so clicks from the previous one must go before the
    // lists are compared.
    clicks.clear();
    ui.Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(UiControls, TheCanvasSwitchAndTheInteractableFlagStopClicksButNotTheGame) {
  UiFrame ui;
  std::vector<std::string> clicks;
  Button* button = ui.AddButton("Play", {10, 10, 100, 50}, Color::White(), clicks);

  ui.canvas->inputEnabled = false;
  ui.Frames(1, {InputEvent::TouchDown(0, {20, 20})});
  EXPECT_EQ(Input::TouchCount(), 1);  // the game still sees the touch
  ui.Frames(1, {InputEvent::TouchUp(0, {20, 20})});
  EXPECT_TRUE(clicks.empty());

  // Switched off while pressed: the press ends without a click.
  ui.canvas->inputEnabled = true;
  ui.Frames(1, {InputEvent::TouchDown(0, {20, 20})});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  ui.canvas->inputEnabled = false;
  ui.Frames(1, {InputEvent::TouchUp(0, {20, 20})});
  EXPECT_TRUE(clicks.empty());

  ui.canvas->inputEnabled = true;
  button->interactable = false;
  ui.Tap({20, 20}, {20, 20});
  EXPECT_TRUE(clicks.empty());
  button->interactable = true;
  // One entry is expected, not several: a press kept from the blocked steps above would show here
  // as an extra click.
  ui.Tap({20, 20}, {20, 20});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST(UiControls, APressedButtonLooksPressedAndADisabledOneDimmed) {
  UiFrame ui;
  std::vector<std::string> clicks;
  // The image is white, so the pixel shows the button's tint itself: 0.5 becomes 128 and 0.25
  // becomes 64.
  Button* b = ui.AddButton("B", {10, 10, 100, 50}, Color::White(), clicks);
  b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b->disabledColor = {0.25f, 0.25f, 0.25f, 1};
  ui.Frames(1);
  EXPECT_TRUE(Near(ui.f.At(50, 30), {255, 255, 255, 255}));
  ui.Frames(1, {InputEvent::TouchDown(0, {50, 30})});
  EXPECT_TRUE(Near(ui.f.At(50, 30), {128, 128, 128, 255}));
  ui.Frames(1, {InputEvent::TouchMove(0, {200, 150})});  // dragged off: normal look, still held
  EXPECT_TRUE(Near(ui.f.At(50, 30), {255, 255, 255, 255}));
  ui.Frames(1, {InputEvent::TouchUp(0, {200, 150})});
  b->interactable = false;
  ui.Frames(1);
  EXPECT_TRUE(Near(ui.f.At(50, 30), {64, 64, 64, 255}));
  EXPECT_TRUE(clicks.empty());
}

TEST(UiControls, ASliderFollowsTheTouchAndMovesItsFill) {
  UiFrame ui;
  // The track runs from x = 100 to 200 over values 0 to 10, so ten pixels make one unit. A touch
  // at 400 is far past the end but still drives the held slider, clamped to 10.
  Entity* e = ui.Element("Slider", {100, 50, 100, 20});
  e->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};  // the track takes the touches
  auto* slider = e->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  Entity* fill = ui.f.engine->CreateEntity("Fill", e);
  auto* fillRect = fill->AddComponent<UiRect>();
  fillRect->anchorMin = {0, 0};
  fillRect->anchorMax = {0, 1};
  // With no extra size the fill is exactly as wide as the span of its anchors, which starts at
  // zero.
  fillRect->sizeDelta = {0, 0};
  fill->AddComponent<Image>()->color = {0, 1, 0, 1};
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

  ui.Frames(1, {InputEvent::TouchDown(0, {125, 60})});  // a quarter: 2.5 rounds to even, 2
  EXPECT_EQ(slider->value, 2.0f);
  ui.Frames(1, {InputEvent::TouchMove(0, {175, 60})});
  EXPECT_EQ(slider->value, 8.0f);  // 7.5 rounds to even, 8
  ui.Frames(1, {InputEvent::TouchMove(0, {400, 60})});
  ui.Frames(1, {InputEvent::TouchUp(0, {400, 60})});
  EXPECT_EQ(slider->value, 10.0f);
  // One notification per change: the release at the same place as the last move leaves the value
  // at 10 and adds nothing.
  EXPECT_EQ(seen, (std::vector<float>{2, 8, 10}));
  slider->SetValueWithoutNotify(3);
  ui.Frames(1);
  EXPECT_EQ(seen.size(), 3u);
  // A value of 3 puts the edge of the fill at x = 130, so the probes sit two pixels to either side
  // of it. The silent setter must still move the fill, though it raises no event.
  EXPECT_TRUE(Near(ui.f.At(128, 60), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(ui.f.At(132, 60), {51, 51, 51, 255}));
}

TEST(UiImages, FillAmountShowsOnlyItsPartOfTheImage) {
  // A quarter of the 30-pixel bar is 7.5 pixels. Origin 0 keeps 10 to 17.5, at the left or the
  // bottom; origin 1 keeps 32.5 to 40, at the right or the top.
  const struct {
    Image::FillMethod method;
    int origin;
    Vec2 shown, hidden;
  } cases[] = {{Image::FillMethod::Horizontal, 0, {12, 20}, {32, 20}},
               {Image::FillMethod::Horizontal, 1, {36, 20}, {12, 20}},
               {Image::FillMethod::Vertical, 0, {20, 12}, {20, 32}},
               {Image::FillMethod::Vertical, 1, {20, 36}, {20, 12}}};
  UiFrame ui;
  auto* image = ui.Element("Bar", {10, 10, 30, 30})->AddComponent<Image>();
  image->color = {1, 1, 0, 1};
  image->type = Image::Type::Filled;
  image->fillAmount = 0.25f;
  for (const auto& c : cases) {
    // The previous case left the image disabled.
    image->SetEnabled(true);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    ui.Frames(1);
    EXPECT_TRUE(Near(ui.f.At(int(c.shown.x), int(c.shown.y)), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(ui.f.At(int(c.hidden.x), int(c.hidden.y)), BLACK));
    image->SetEnabled(false);  // a disabled image is not drawn
    ui.Frames(1);
    EXPECT_TRUE(Near(ui.f.At(int(c.shown.x), int(c.shown.y)), BLACK));
  }
}

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

TEST(UiLayout, LocalPositionsMoveElementsAndWorldCanvasesFollowTheCamera) {
  testing::HeadlessFrame f(320, 180);  // one world unit per pixel, camera at the origin
  Entity* canvasEntity = f.engine->CreateEntity("World Canvas");
  // World (0, 0) is pixel (160, 90), so this centre falls on (210, 110) and the 40 × 20 canvas
  // covers 190 to 230 across and 100 to 120 up. The probes at 192 and 188 straddle its left edge.
  canvasEntity->SetLocalPosition({50, 20, 0});
  auto* canvas = canvasEntity->AddComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->referenceResolution = {40, 20};
  Entity* back = f.engine->CreateEntity("Back", canvasEntity);
  back->AddComponent<Image>()->color = {0, 0, 1, 1};  // no rectangle: fills the canvas
  Entity* popUp = f.engine->CreateEntity("Pop-up", canvasEntity);
  auto* rect = popUp->AddComponent<UiRect>();
  rect->sizeDelta = {4, 4};
  popUp->AddComponent<Image>()->color = {1, 1, 0, 1};
  popUp->SetLocalPosition({-10, 5, 0});  // from the centre of the canvas: world (40, 25)

  f.Draw();
  EXPECT_TRUE(testing::Near(f.At(192, 102), {0, 0, 255, 255}));
  EXPECT_TRUE(testing::Near(f.At(188, 102), {0, 0, 0, 255}));
  EXPECT_TRUE(testing::Near(f.At(200, 115), {255, 255, 0, 255}));
  EXPECT_EQ(rect->ScreenRect(), Rect(198, 113, 4, 4));

  // Moving the camera 10 to the right shifts the picture 10 pixels left: the pop-up goes from 200
  // to 190, and its old place now shows the blue behind it.
  f.camera->GetEntity().SetLocalPosition({10, 0, -10});
  f.Draw();
  EXPECT_TRUE(testing::Near(f.At(190, 115), {255, 255, 0, 255}));
  EXPECT_TRUE(testing::Near(f.At(200, 115), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

TEST(UiImages, ASlicedImageStretchesItsMiddleButNotItsFrame) {
  UiFrame ui;
  // A 6 × 6 frame: a red border of 2 texels around a green middle.
  auto frame = Texture::Create(6, 6, {255, 0, 0, 255});
  frame->FillRect(2, 2, 2, 2, {0, 255, 0, 255});
  frame->Apply();
  auto sprite = Sprite::Create(*frame);
  sprite->SetBorder({2, 2, 2, 2});
  auto* image = ui.Element("Panel", {10, 10, 100, 40})->AddComponent<Image>();
  image->SetSprite(sprite);
  image->type = Image::Type::Sliced;
  image->sliceScale = 3;  // the border is 6 pixels wide on the screen
  ui.Frames(1);
  // The panel covers 10 to 110 across and 10 to 50 up, so its green middle runs from 16 to 104 and
  // from 16 to 44. Plain stretching would make the left border a third of the width, about 33
  // pixels, and the probe at (17, 25) would be red.
  const struct {
    int x, y;
    Color32 c;
  } probes[] = {{11, 11, {255, 0, 0, 255}}, {15, 25, {255, 0, 0, 255}}, {17, 25, {0, 255, 0, 255}},
                {60, 47, {255, 0, 0, 255}}, {60, 42, {0, 255, 0, 255}}, {103, 30, {0, 255, 0, 255}},
                {105, 30, {255, 0, 0, 255}}, {112, 30, {0, 0, 0, 255}}};
  for (const auto& p : probes) EXPECT_TRUE(Near(ui.f.At(p.x, p.y), p.c)) << p.x << ", " << p.y;
}

}  // namespace
}  // namespace grondel
