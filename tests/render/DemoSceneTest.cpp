#include <gtest/gtest.h>

#include "demo/DemoArt.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

/// The demo scene, drawn headless at 1280 × 720, shows what it is meant to show.
TEST(DemoScene, ShowsSkySpritesMeshesTextAndAButtonThatWorks) {
  RenderDevice* device = testing::HeadlessFrame::Shared();
  device->Resize(1280, 720);
  RegisterDemoArt();
  Engine engine;
  engine.System<InputSystem>();
  engine.System<RenderSystem>().SetDevice(device);
  engine.Scenes().LoadNow("Demo");
  std::vector<Color32> pixels;
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(719 - y) * 1280 + x]; };  // bottom-left origin
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  ASSERT_TRUE(device->ReadPixels(pixels));

  const RenderSystem::Stats& s = engine.System<RenderSystem>().LastFrame();
  EXPECT_GE(s.meshes, 2) << "the two hill lines";
  EXPECT_GE(s.renderers, 45) << "sky, tiles, warrior, slimes, coins, clouds";

  // The sky: blue at the top, warm near the horizon.
  const Color32 top = at(640, 712), low = at(640, 440);
  EXPECT_GT(top.b, top.r + 50);
  EXPECT_GT(low.r, top.r + 50);
  EXPECT_LT(low.b, top.b);
  // The title is drawn in light glyphs at the top centre.
  int light = 0;
  for (int y = 600; y < 700; ++y) {
    for (int x = 480; x < 800; ++x) light += at(x, y).r > 230 && at(x, y).g > 220;
  }
  EXPECT_GT(light, 1000);
  // The orange button of the panel (beside its label); the grass of the ground.
  const Color32 button = at(925, 196);
  EXPECT_GT(button.r, 180);
  EXPECT_LT(button.b, 100);
  const Color32 grass = at(40, 126);
  EXPECT_GT(grass.g, grass.r);

  // Pressing the button recolours the warrior's tunic through his palette.
  Entity* warrior = engine.Find("Warrior");
  ASSERT_TRUE(warrior);
  Material* material = warrior->GetComponent<SpriteRenderer>()->material;
  ASSERT_TRUE(material && material->GetTexture("_PaletteTex"));
  const Color32 before = material->GetTexture("_PaletteTex")->GetPixel32(4, 7);
  engine.System<InputSystem>().Queue(InputEvent::TouchDown(0, {1066, 196}));
  engine.Frame(1.0f / 60);
  engine.System<InputSystem>().Queue(InputEvent::TouchUp(0, {1066, 196}));
  engine.Frame(1.0f / 60);
  EXPECT_NE(material->GetTexture("_PaletteTex")->GetPixel32(4, 7), before);
  EXPECT_EQ(Assets::Find<Texture>("DemoWarriorPalette")->GetPixel32(4, 7), before) << "the shared palette stays";
}

}  // namespace
}  // namespace grondel
