/*
 * Draws small scenes on headless devices and compares the pixels read back with colours worked out
 * by hand, from material tints, palettes and meshes to camera mapping, screenshots and device
 * lifetime. Most tests build textures and materials, place them in a HeadlessFrame, call Draw and
 * probe single pixels. Those frames share one device, and shader globals outlive a single draw, so
 * a frame resets them when it is built and when it ends. Tests that open devices of their own must
 * close them again, so that the shared one becomes current.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "platform/core/Time.h"
#include "platform/render/ColorPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;
using testing::Near;
using testing::WHITE;
using testing::BLACK;

// The renderer is handed plain pointers, so the caller keeps the sprite and material alive for as
// long as frames are drawn with them.
SpriteRenderer* AddSprite(HeadlessFrame& f, Sprite* sprite, Vec3 position, Vec3 scale, Material* material) {
  Entity* e = f.engine->CreateEntity("Sprite");
  e->SetLocalPosition(position);
  e->SetLocalScale(scale);
  auto* r = e->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  r->SetMaterial(material);
  return r;
}

TEST(MaterialDrawing, GlobalColoursTintOnlyTheShadersThatReadThem) {
  auto white = Texture::Create(1, 1, WHITE);
  auto sprite = Sprite::Create(*white);
  auto tinted = Material::Create("Sprite/Tinted");
  auto plain = Material::Create("Sprite");
  ASSERT_TRUE(tinted && plain);
  HeadlessFrame f;
  AddSprite(f, sprite.get(), {-10, 0, 0}, {4, 4, 1}, tinted.get());
  AddSprite(f, sprite.get(), {10, 0, 0}, {4, 4, 1}, plain.get());
  // Globals have to be set after the frame is built, since its constructor resets them. 0.8 * 255
  // = 204 is the red expected from the tinted shader.
  Shader::SetGlobalColor("_GLOBAL_COLOR", {0.8f, 0, 0, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10, 0), {204, 0, 0, 255}));
  EXPECT_TRUE(Near(f.AtWorld(10, 0), WHITE));
  // A material's own colour multiplies as well, and a tint above 1 brightens a grey texel.
  Shader::SetGlobalColor("_GLOBAL_COLOR", Color::White());
  tinted->SetMainColor({0.5f, 0.5f, 0.5f, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10, 0), {128, 128, 128, 255}));
  tinted->SetMainColor(Color::White());
  Shader::SetGlobalColor("_GLOBAL_COLOR", {1.5f, 1.5f, 1.5f, 1});
  auto grey = Texture::Create(1, 1, {100, 100, 100, 255});
  auto greySprite = Sprite::Create(*grey);
  // Both entities are named "Sprite"; the probe at -10 relies on Find returning the one added
  // first.
  f.engine->Find("Sprite")->GetComponent<SpriteRenderer>()->SetSprite(greySprite.get());
  // 100 * 1.5 = 150. A tint clamped to 1 before the multiplication would leave the texel at 100.
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10, 0), {150, 150, 150, 255}));
}

TEST(MaterialDrawing, APaletteChangeRecoloursOnlyTheMappedEntriesAfterUpload) {
  // Index texture of 2 × 1: entry 1 on the left, entry 9 on the right.
  auto indices = Texture::Create(2, 1, {1, 0, 0, 255});
  // The palette index is carried in the red channel as a plain byte, not as a colour.
  indices->SetPixel32(1, 0, {9, 0, 0, 255});
  indices->Apply();
  auto palette = Texture::Create(8, 8, {0, 0, 0, 255});
  // Entry i sits at column i mod 8, row 7 - i div 8 from the bottom.
  palette->SetPixel32(1, 7, {255, 0, 0, 255});
  // Entry 9 is in column 9 mod 8 = 1 and row 7 - 1 = 6, directly below entry 1.
  palette->SetPixel32(1, 6, {0, 0, 255, 255});
  palette->Apply();
  auto material = Material::Create("Sprite/Palette");
  ASSERT_TRUE(material);
  // The material gets a copy, so that recolouring it cannot reach the palette it was made from.
  auto own = Texture::Copy(*palette);
  material->SetTexture("_PaletteTex", own.get());

  HeadlessFrame f;
  auto sprite = Sprite::Create(*indices);
  AddSprite(f, sprite.get(), {0, 0, 0}, {4, 4, 1}, material.get());
  f.Draw();
  // Two texels scaled by 4 span x from -4 to 4, which puts -2 and 2 at the middle of each texel,
  // away from the edge between them.
  EXPECT_TRUE(Near(f.AtWorld(-2, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(f.AtWorld(2, 0), {0, 0, 255, 255}));

  // SetPixel32 changes only the copy in memory; the device keeps drawing the old texels until
  // Apply.
  own->SetPixel32(1, 7, {0, 255, 0, 255});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-2, 0), {255, 0, 0, 255})) << "not uploaded yet";
  own->Apply();
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-2, 0), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(f.AtWorld(2, 0), {0, 0, 255, 255})) << "entry 9 untouched";
  EXPECT_EQ(palette->GetPixel32(1, 7), (Color32{255, 0, 0, 255})) << "the designer palette is never changed";
}

TEST(MaterialDrawing, AGradientRunsFromBottomToTopColour) {
  HeadlessFrame f(64, 48);
  auto sky = Material::Create("Gradient/Vertical");
  ASSERT_TRUE(sky);
  sky->SetColor("_TopColor", {0, 0, 1, 1});
  sky->SetColor("_BottomColor", {1, 0, 0, 1});
  Entity* e = f.engine->CreateEntity("Sky");
  // No mesh is assigned: the renderer's default shape, scaled to the size of the picture, has to
  // fill it.
  e->SetLocalScale({64, 48, 1});
  auto* r = e->AddComponent<MeshRenderer>();
  r->SetMaterial(sky.get());
  f.Draw();
  // Rows are sampled inside the picture, not at its very edge, so the end colours are nearly but
  // not fully pure. This is why the limits are 240 and 15 instead of 255 and 0.
  const Color32 top = f.At(32, 47), bottom = f.At(32, 0), middle = f.At(32, 24);
  EXPECT_GT(top.b, 240);
  EXPECT_LT(top.r, 15);
  EXPECT_GT(bottom.r, 240);
  EXPECT_LT(bottom.b, 15);
  EXPECT_NEAR(middle.r, 128, 10);
  EXPECT_NEAR(middle.b, 128, 10);
  // The sky tint multiplies it.
  Shader::SetGlobalColor("_GLOBAL_SKY_COLOR", {0.5f, 0.5f, 0.5f, 1});
  f.Draw();
  EXPECT_NEAR(f.At(32, 47).b, 128, 6);
}

TEST(MaterialDrawing, AMeshDrawnForOneFrameTintedAndTextured) {
  HeadlessFrame f(64, 48);
  // Two columns of one unit, 3 and 5 units high, sampling a 2 × 1 texture (red, green) at one texel per unit.
  auto texture = Texture::Create(2, 1, {255, 0, 0, 255});
  texture->SetPixel32(1, 0, {0, 255, 0, 255});
  texture->Apply();
  Mesh mesh;
  // Each column has four vertices of its own, 0 to 3 and 4 to 7. The edge at x = 1 is doubled
  // because the columns end at different heights.
  const Vec3 v[] = {{0, 0}, {1, 0}, {1, 3}, {0, 3}, {1, 0}, {2, 0}, {2, 5}, {1, 5}};
  // U from 0 to 0.5 covers the red texel and from 0.5 to 1 the green one, so each column shows a
  // single colour.
  const Vec2 uv[] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
  const int tri[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  mesh.SetVertices(v);
  mesh.SetUVs(uv);
  mesh.SetTriangles(tri);
  auto material = Material::Create("Mesh/Tinted");
  material->SetMainTexture(texture.get());
  material->SetMainColor({1, 1, 1, 1});
  // Only red is halved, so the red column drops to 128 while the green one stays at 255.
  Shader::SetGlobalColor("_GLOBAL_COLOR", {0.5f, 1, 1, 1});
  Graphics::DrawMesh(mesh, {-10, -10, 0}, material.get());
  f.Draw();
  // One pixel per unit: the columns cover x -10..-9 (up to y -7) and -9..-8 (up to y -5).
  EXPECT_TRUE(Near(f.AtWorld(-9.5f, -8.5f), {128, 0, 0, 255}));
  EXPECT_TRUE(Near(f.AtWorld(-8.5f, -6.5f), {0, 255, 0, 255}));
  // The first column ends at -10 + 3 = -7, so at -6.5 the background shows beside the taller
  // second column.
  EXPECT_TRUE(Near(f.AtWorld(-9.5f, -6.5f), BLACK));
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-8.5f, -6.5f), BLACK)) << "a submitted mesh lasts one frame";
}

TEST(MaterialDrawing, MaterialCopiesAreIndependent) {
  auto base = Material::Create("Sprite/Tinted");
  base->SetColor("_Glow", {1, 0, 0, 1});
  auto copy = Material::Copy(*base);
  copy->SetColor("_Glow", {0, 1, 0, 1});
  copy->SetMainColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(base->GetColor("_Glow"), Color::Red());
  EXPECT_EQ(base->GetMainColor(), Color::White());
  EXPECT_EQ(&copy->GetShader(), Shader::Find("Sprite/Tinted"));
  // An unknown shader name gives null instead of a material, so the result has to be checked
  // before use.
  EXPECT_EQ(Material::Create("No/Such/Shader"), nullptr);

  // A renderer's own instance leaves the shared material alone.
  HeadlessFrame f;
  auto white = Texture::Create(1, 1, WHITE);
  auto sprite = Sprite::Create(*white);
  SpriteRenderer* a = AddSprite(f, sprite.get(), {-10, 0, 0}, {4, 4, 1}, base.get());
  SpriteRenderer* b = AddSprite(f, sprite.get(), {10, 0, 0}, {4, 4, 1}, base.get());
  // Asking for the instance gives this renderer a material of its own; the other renderer still
  // draws with the shared one and stays white.
  b->MaterialInstance().SetMainColor({0, 0, 1, 1});
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(-10, 0), WHITE));
  EXPECT_TRUE(Near(f.AtWorld(10, 0), {0, 0, 255, 255}));
  EXPECT_EQ(a->SharedMaterial(), base.get());
}

TEST(MaterialDrawing, TheColourPassMultipliesTheWorldPicture) {
  HeadlessFrame f;
  f.camera->backgroundColor = {1, 1, 1, 1};
  auto pass = Material::Create("Postprocess/Color");
  auto* cp = f.camera->GetEntity().AddComponent<ColorPass>();
  cp->material = pass.get();
  // Over a white background the result equals the pass colour itself: 0.5 * 255 rounds to 128 and
  // blue vanishes.
  cp->color = {1, 0.5f, 0, 1};
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0, 0), {255, 128, 0, 255}));
  // A disabled pass must leave the picture as drawn, not black or still tinted.
  cp->SetEnabled(false);
  f.Draw();
  EXPECT_TRUE(Near(f.AtWorld(0, 0), WHITE));
}

TEST(CameraView, WorldAndScreenPointsMapBothWays) {
  HeadlessFrame f(160, 90);
  f.camera->orthographicSize = 45;
  f.camera->GetEntity().SetLocalPosition({100, 20, -10});
  f.Draw();  // the device sets the screen size
  // Half the height is 45 and half the width 45 * 160 / 90 = 80, so a camera at (100, 20) sees x
  // from 20 to 180 and y from -25 to 65. Z passes through unchanged in both directions, even
  // though the camera stands at -10.
  const struct {
    Vec3 world, screen;
  } cases[] = {{{100, 20, 0}, {80, 45, 0}}, {{20, -25, 3}, {0, 0, 3}}, {{180, 65, 0}, {160, 90, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(f.camera->WorldToScreenPoint(c.world), c.screen);
    EXPECT_EQ(f.camera->ScreenToWorldPoint(c.screen), c.world);
  }
  EXPECT_EQ(f.camera->WorldRect(), Rect(20, -25, 160, 90));
  f.camera->backgroundColor = {0, 0.5f, 1, 1};
  f.Draw();
  EXPECT_TRUE(Near(f.At(10, 10), {0, 128, 255, 255}));
}

TEST(Screenshots, APngOfTheLastFrameIsWritten) {
  HeadlessFrame f(32, 16);
  f.camera->backgroundColor = {0, 1, 0, 1};
  f.Draw();
  const std::string path = (std::filesystem::temp_directory_path() / "grondel_screenshot_test.png").string();
  // A picture left by an earlier run would otherwise hide a failure to write a new one.
  std::filesystem::remove(path);
  ASSERT_TRUE(f.device->SaveScreenshot(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 32);
  EXPECT_EQ(s->h, 16);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
  // A path that cannot be written is reported by the return value.
  EXPECT_FALSE(f.device->SaveScreenshot("/nonexistent/dir/shot.png"));
}

TEST(RenderDeviceBackends, TheSoftwareFallbackDrawsTheSamePicture) {
  RenderDeviceConfig config;
  config.headless = true;
  config.width = 32;
  config.height = 16;
  config.forceSoftware = true;
  std::string error;
  // Declared before the engine, so it is destroyed after it and the render system never outlives
  // its device.
  auto device = RenderDevice::Open(config, error);
  ASSERT_TRUE(device) << error;
  EXPECT_TRUE(device->IsSoftware());
  Engine engine;
  engine.System<RenderSystem>().SetDevice(device.get());
  auto* camera = engine.CreateEntity("Camera")->AddComponent<Camera>();
  // Half of the 16 pixel height, which makes one world unit one pixel.
  camera->orthographicSize = 8;
  camera->backgroundColor = Color::Black();
  auto white = Texture::Create(1, 1, WHITE);
  auto sprite = Sprite::Create(*white);
  Entity* e = engine.CreateEntity("Sprite");
  e->SetLocalScale({4, 4, 1});
  // No material is set, so this also relies on the renderer having a default one.
  e->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  engine.Frame(1.0f / 60);
  std::vector<Color32> pixels;
  ASSERT_TRUE(device->ReadPixels(pixels));
  // Row 8, column 16 lies inside the 4 × 4 sprite at the centre, and the next probe near the
  // corner lies outside it.
  EXPECT_TRUE(Near(pixels[8 * 32 + 16], WHITE));
  EXPECT_TRUE(Near(pixels[1 * 32 + 1], BLACK));
}

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

TEST(RenderDeviceBackends, AResolutionCapShrinksThePictureKeepingItsShape) {
  testing::HeadlessFrame f(64, 48);
  f.camera->backgroundColor = {1, 0, 0, 1};
  // The tighter limit sets the scale for both sides: 16 / 48 = 1/3 is less than 32 / 64, so 64
  // becomes 21.3, cut to 21, and 48 becomes 16. The new size is checked only after a frame has
  // been drawn.
  Application::SetResolutionCap(32, 16);
  f.Draw();
  EXPECT_EQ(f.device->Width(), 21);
  EXPECT_EQ(f.device->Height(), 16);
  EXPECT_EQ(Screen::Width(), 21);
  EXPECT_TRUE(testing::Near(f.At(20, 15), {255, 0, 0, 255}));
  // Zero lifts the cap. It is not held by the frame, so leaving it set would shrink the pictures
  // of later tests.
  Application::SetResolutionCap(0, 0);
  f.Draw();
  EXPECT_EQ(f.device->Width(), 64);
}

}  // namespace
}  // namespace grondel

namespace grondel {
namespace {

TEST(RenderDeviceBackends, ATextureIsFreedByTheDeviceThatUploadedItWhicheverIsCurrent) {
  RenderDevice* shared = testing::HeadlessFrame::Shared();
  RenderDeviceConfig config;
  config.headless = true;
  config.width = 16;
  config.height = 16;
  config.forceSoftware = true;  // quick to open and close
  std::string error;
  auto first = RenderDevice::Open(config, error);
  auto second = RenderDevice::Open(config, error);
  ASSERT_TRUE(first && second) << error;
  // Opening a device makes it the current one.
  EXPECT_EQ(RenderDevice::Current(), second.get());
  {
    auto texture = Texture::Create(2, 2, {255, 255, 255, 255});
    // Uploaded to the first device by name, although the second is current, so that the owner and
    // the current device differ when the texture goes.
    ASSERT_TRUE(first->Upload(*texture));
  }  // freed while the second device is current: the first must forget it, or closing it touches it
  first.reset();  // closed out of order
  EXPECT_EQ(RenderDevice::Current(), second.get());
  // Closing the current device falls back to the latest one still open. The first is already gone
  // and must be skipped, which leaves the shared device.
  second.reset();
  EXPECT_EQ(RenderDevice::Current(), shared);
}

}  // namespace
}  // namespace grondel
