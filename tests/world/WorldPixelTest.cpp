// The world drawn headless with the real art and tile templates, probed where a player would look: the
// sky's gradient, the three silhouette layers, a pit seen as a gap in the ground.

#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/data/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLoader.h"
#include "platform/render/Texture.h"
#include "progress/EnvironmentType.h"
#include "render/HeadlessFrame.h"
#include "world/BackgroundController.h"
#include "world/CameraController.h"
#include "world/ColorPostprocess.h"
#include "world/GroundController.h"
#include "world/WorldSpeed.h"

namespace grondel::testing {
namespace {

Color32 Bytes(Color c) { return Color32::From(c); }

Sprite* ArtSprite(const std::string& name) {
  Sprite* s = Assets::Find<Sprite>(name);
  EXPECT_NE(s, nullptr) << name;
  return s;
}

class WorldPixelTest : public ::testing::Test {
 protected:
  // One world unit per pixel: 192 × 108 with the camera at the origin.
  WorldPixelTest() : frame(192, 108) { WorldSpeed::Reset(); }

  const Color top{0.2f, 0.4f, 0.8f, 1.0f};
  const Color bottom{0.9f, 0.9f, 0.6f, 1.0f};
  const Color layer1{0.8f, 0.2f, 0.2f, 1.0f};
  const Color layer2{0.2f, 0.7f, 0.2f, 1.0f};
  const Color layer3{0.3f, 0.3f, 0.9f, 1.0f};
  HeadlessFrame frame;
};

TEST_F(WorldPixelTest, SkyLayersAndAPitShowWhereThePlayerLooks) {
  Engine& engine = *frame.engine;
  frame.camera->GetEntity().AddComponent<CameraController>();

  EnvironmentType e;
  e.length = 100;
  e.cumulatedLength = 100;
  e.traps = {{3, 2}};  // edge at tile 2 (x -78), pit tiles 3 and 4 (x -60 and -42), far edge at tile 5
  e.backgroundTopColor = top;
  e.backgroundBottomColor = bottom;
  e.layer1Color = layer1;
  e.layer2Color = layer2;
  e.layer3Color = layer3;
  e.groundSprites = {ArtSprite("World/Meadow/Ground0")};
  e.endSprite = ArtSprite("World/Meadow/End");
  e.trapStartSprite = ArtSprite("World/Meadow/TrapStart");
  e.trapEndSprite = ArtSprite("World/Meadow/TrapEnd");
  e.trapSprites = {ArtSprite("World/Meadow/Trap0")};
  std::vector<EnvironmentType> catalogue{e};

  Entity* tiles = engine.CreateEntity("Ground Tiles");
  tiles->SetPosition(Vec3(0.0f, -28.0f, 0.0f));
  GroundController* ground = engine.CreateEntity("Ground")->AddComponent<GroundController>();
  ground->groundTransform = tiles;
  ground->groundTilePrefab = &TemplateLibrary::Get("GroundTile");
  ground->trapTilePrefab = &TemplateLibrary::Get("TrapTile");
  ground->trapEdgeTilePrefab = &TemplateLibrary::Get("TrapEdgeTile");

  Entity* root = engine.CreateEntity("Background");
  root->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  Entity* sky = engine.CreateEntity("Sky", root);
  sky->SetLocalPosition(Vec3(0.0f, 0.0f, 20.0f));
  sky->SetLocalScale(Vec3(200.0f, 108.0f, 1.0f));
  sky->AddComponent<MeshRenderer>()->material = Assets::Find<Material>("World/Sky");
  BackgroundController* b = root->AddComponent<BackgroundController>();
  b->backgroundQuad = sky;
  // Flat layers at known heights: tops at 20, 0 and -15.
  const struct {
    BackgroundLayer* layer;
    float height, z;
    const char* material;
  } layers[] = {{&b->layer1, -15.0f, 4.0f, "World/Layer1"}, {&b->layer2, 0.0f, 6.0f, "World/Layer2"}, {&b->layer3, 20.0f, 8.0f, "World/Layer3"}};
  for (const auto& l : layers) {
    l.layer->minHeight = l.layer->maxHeight = l.height;
    l.layer->z = l.z;
    l.layer->material = Assets::Find<Material>(l.material);
  }
  ground->Init(catalogue);
  b->Init({192.0f, 108.0f}, *ground);
  frame.Draw();

  // The clear colour is the sky's top colour; the sky blends from its bottom to its top.
  EXPECT_TRUE(Near(Bytes(frame.camera->backgroundColor), Bytes(top), 1));
  auto skyAt = [&](float y) { return Bytes(Color::Lerp(bottom, top, (y + 54.0f) / 108.0f)); };
  EXPECT_TRUE(Near(frame.AtWorld(0.0f, 53.5f), skyAt(53.5f), 6));
  EXPECT_TRUE(Near(frame.AtWorld(0.0f, 21.5f), skyAt(21.5f), 6));
  // Each layer under its outline shows its colour on the silhouette texture (232 of 255 below the rim).
  const float body = 232.0f / 255.0f;
  EXPECT_TRUE(Near(frame.AtWorld(-30.0f, 15.5f), Bytes(layer3 * body), 4));
  EXPECT_TRUE(Near(frame.AtWorld(-30.0f, -4.5f), Bytes(layer2 * body), 4));
  EXPECT_TRUE(Near(frame.AtWorld(-30.0f, -19.5f), Bytes(layer1 * body), 4));
  // Under the ground line a plain tile shows the ground; the pit shows the nearest layer through it.
  const Color32 overGround = frame.AtWorld(-87.0f, -31.5f);
  const Color32 overPit = frame.AtWorld(-51.0f, -31.5f);
  EXPECT_FALSE(Near(overGround, overPit, 30));
  EXPECT_TRUE(Near(overPit, Bytes(layer1 * body), 30));
}

TEST_F(WorldPixelTest, TheColourPassMultipliesThePictureWhileEnabled) {
  Entity& cameraEntity = frame.camera->GetEntity();
  frame.camera->backgroundColor = Color::White();
  ColorPostprocess* pass = cameraEntity.AddComponent<ColorPostprocess>();
  pass->shader = Shader::Find("Postprocess/Color");
  pass->Enable(Color(0.5f, 1.0f, 0.25f, 1.0f));
  frame.Draw();
  frame.Draw();  // its colour reaches the material after the frame's steps
  EXPECT_TRUE(Near(frame.At(10, 10), Color32{128, 255, 64, 255}, 3));
  pass->Disable();
  frame.Draw();
  EXPECT_TRUE(Near(frame.At(10, 10), WHITE, 3));
}

}  // namespace
}  // namespace grondel::testing
