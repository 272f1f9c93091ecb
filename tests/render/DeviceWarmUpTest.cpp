// The device's warm-up draws off screen only, and the software renderer asked for by the environment
// never loads the GL driver.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <link.h>

#include <string>
#include <vector>

#include "HeadlessFrame.h"
#include "platform/render/ColorPass.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;

TEST(RenderDeviceWarmUp, LeavesThePictureAndTheFramesAfterItAsTheyWere) {
  HeadlessFrame f(64, 48);
  f.camera->backgroundColor = Color::FromBytes(20, 40, 200);
  auto red = Texture::Create(2, 2, testing::RED);
  auto sprite = Sprite::Create(*red);
  Entity* plain = f.engine->CreateEntity("Plain");
  plain->SetLocalScale({6, 6, 1});
  plain->SetLocalPosition({-12, 0, 0});
  plain->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  // Brighter than white: drawn with an additive second pass, a blend mode the warm-up also uses.
  Entity* bright = f.engine->CreateEntity("Bright");
  bright->SetLocalScale({6, 6, 1});
  bright->SetLocalPosition({12, 0, 0});
  auto* glowing = bright->AddComponent<SpriteRenderer>();
  glowing->SetSprite(sprite.get());
  glowing->color = Color{1.0f, 3.0f, 1.0f, 1.0f};
  f.engine->CreateEntity("Tint")->AddComponent<ColorPass>()->color = Color{1.0f, 0.5f, 1.0f, 1.0f};

  f.Draw();
  const std::vector<Color32> before = f.pixels;
  f.device->WarmUp();
  std::vector<Color32> after;
  ASSERT_TRUE(f.device->ReadPixels(after));
  EXPECT_EQ(after, before) << "the warm-up drew into the frame's picture";
  f.Draw();
  EXPECT_EQ(f.pixels, before) << "the warm-up left the device in another state";
}

/// The loaded shared objects whose names hold any of `parts`.
std::vector<std::string> LoadedLibraries(const std::vector<std::string>& parts) {
  struct Search {
    const std::vector<std::string>* parts;
    std::vector<std::string> found;
  } search{&parts, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        for (const std::string& part : *s->parts) {
          if (name.find(part) != std::string::npos) s->found.push_back(name);
        }
        return 0;
      },
      &search);
  return search.found;
}

TEST(RenderDeviceBackends, TheSoftwareRendererAskedForByTheEnvironmentLoadsNoGlDriver) {
  const std::vector<std::string> gl = {"libEGL", "libGLX", "libGL.", "_dri.so", "libLLVM"};
  if (!LoadedLibraries(gl).empty()) GTEST_SKIP() << "another test of this process loaded the GL driver";
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  RenderDeviceConfig config;
  config.headless = true;
  config.width = 32;
  config.height = 16;
  std::string error;
  auto device = RenderDevice::Open(config, error);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
  ASSERT_TRUE(device) << error;
  EXPECT_TRUE(device->IsSoftware());
  const std::vector<std::string> loaded = LoadedLibraries(gl);
  EXPECT_TRUE(loaded.empty()) << "loaded: " << loaded.front();
}

}  // namespace
}  // namespace grondel
