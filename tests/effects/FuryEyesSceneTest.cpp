// The eyes as the main scene has them: the hero's link, the eyes switched off until the fury of the key B
// shows them and closed again at its end, and, drawn, the
// eyes in front of the sky and behind the world, red under the fury's sky.

#include <gtest/gtest.h>

#include <vector>

#include "content/art/ArtAssets.h"
#include "effects/FuryEye.h"
#include "effects/FuryEyes.h"
#include "game/GameController.h"
#include "game/ProgramServices.h"
#include "hero/GrondelController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/data/Asset.h"
#include "platform/files/FileSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "render/HeadlessFrame.h"
#include "support/TempData.h"

namespace grondel::testing {
namespace {

TEST(FuryEyesInMain, TheHeroReachesFourHiddenEyesInTheSkyThatAFuryOfKeyBOpensAndItsEndCloses) {
  TempDir dir;
  Files::SetPersistentDataPath(dir.Path());
  Engine engine;
  engine.System<InputSystem>();
  engine.System<PhysicsWorld>().LoadSettings();
  ProgramServices::MakeAll();
  engine.Scenes().LoadNow("Main");
  engine.Frame(1.0f / 60.0f);

  ASSERT_NE(GrondelController::instance, nullptr);
  FuryEyes* eyes = GrondelController::instance->furyEyes.Get();
  ASSERT_NE(eyes, nullptr) << "the hero's fury reaches the eyes";
  EXPECT_EQ(eyes->GetState(), FuryEyes::State::Hidden);
  ASSERT_EQ(eyes->eyes.size(), 4u);
  const Entity* sky = engine.Find("Sky");
  ASSERT_NE(sky, nullptr);
  for (const Ref<FuryEye>& eye : eyes->eyes) {
    ASSERT_NE(eye.Get(), nullptr);
    const Entity& e = eye->GetEntity();
    EXPECT_FALSE(e.IsActiveSelf()) << e.Name();
    EXPECT_NE(e.GetComponent<Animator>()->controller, nullptr);
    EXPECT_EQ(e.GetComponent<SpriteRenderer>()->material, Assets::Find<Material>(art::ArtAssets::FURY_EYE_MATERIAL));
    // Farther than the clouds (24) and the farthest silhouettes (18), nearer than the sky.
    EXPECT_LT(e.Position().z, sky->Position().z);
    EXPECT_GT(e.Position().z, 24.0f);
    // High in the sky, inside the view of 192 × 108 around the origin.
    EXPECT_GT(e.Position().y, 18.0f);
    EXPECT_LT(e.Position().y + 10.0f, 54.0f);
    EXPECT_LT(std::abs(e.Position().x) + 21.0f, 96.0f);
  }

  // Play: the nemesis's rock starts the run; then the key B starts a fury, which opens the eyes, and its
  // end closes them again.
  GameController& game = *GameController::instance;
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  game.OnPlayButton();
  for (int i = 0; i < 1200 && game.GetState() != GameController::State::Run; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(game.GetState(), GameController::State::Run);
  InputSystem& input = *engine.GetSystem<InputSystem>();
  input.Queue(InputEvent::KeyDown(Key::B));
  engine.Frame(1.0f / 60.0f);
  input.Queue(InputEvent::KeyUp(Key::B));
  std::vector<FuryEyes::State> states{eyes->GetState()};
  int framesOpen = 0;
  for (int i = 0; i < 60 * 30 && !(states.size() > 1 && states.back() == FuryEyes::State::Hidden); ++i) {
    engine.Frame(1.0f / 60.0f);
    if (eyes->GetState() != states.back()) states.push_back(eyes->GetState());
    if (eyes->GetState() == FuryEyes::State::Open) {
      ++framesOpen;
      for (const Ref<FuryEye>& eye : eyes->eyes) EXPECT_TRUE(eye->GetEntity().IsActiveSelf());
    }
  }
  using S = FuryEyes::State;
  EXPECT_EQ(states, (std::vector<S>{S::Showing, S::Opening, S::Open, S::Closing, S::Hidden}));
  EXPECT_GT(framesOpen, 30) << "open for more than half a second of the fury";
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  for (const Ref<FuryEye>& eye : eyes->eyes) EXPECT_FALSE(eye->GetEntity().IsActiveSelf()) << "closed and switched off";
}

TEST(FuryEyesDrawn, TheOpenEyesShowInFrontOfTheSkyBehindTheWorldAndTurnRedWithTheSkyInTheFury) {
  HeadlessFrame frame(192, 108);
  Engine& engine = *frame.engine;
  Entity* sky = engine.CreateEntity("Sky");
  sky->SetLocalPosition({0.0f, 0.0f, 30.0f});
  sky->SetLocalScale({200.0f, 110.0f, 1.0f});
  Material* skyMaterial = Assets::Find<Material>("World/Sky");
  ASSERT_NE(skyMaterial, nullptr);
  auto* skyRenderer = sky->AddComponent<MeshRenderer>();
  skyRenderer->material = skyMaterial;
  skyRenderer->MaterialInstance().SetColor("_TopColor", Color(0.4f, 0.6f, 0.9f, 1.0f));
  skyRenderer->MaterialInstance().SetColor("_BottomColor", Color(0.4f, 0.6f, 0.9f, 1.0f));
  Entity* root = Clone(TemplateLibrary::Get("FuryEyes"), Vec3(0.0f, 0.0f, 27.0f), nullptr);
  FuryEyes* eyes = root->GetComponent<FuryEyes>();
  ASSERT_NE(eyes, nullptr);
  // A thing of the world in front of the left pair's right eye.
  const Entity& hidden = eyes->eyes[1]->GetEntity();
  const Entity& seen = eyes->eyes[3]->GetEntity();
  Entity* wall = engine.CreateEntity("Wall");
  wall->SetPosition(Vec3(hidden.Position().x, hidden.Position().y, 0.0f));
  const auto wallTexture = Texture::Create(48, 24, Color32{0, 255, 0, 255});
  const auto wallSprite = Sprite::Create(*wallTexture);
  wall->AddComponent<SpriteRenderer>()->sprite = wallSprite.get();

  frame.Draw();
  // The sclera beside the iris of the far right eye, in world units from its centre.
  const float sx = seen.Position().x + 10.0f, sy = seen.Position().y + 1.5f;
  const Color32 skyBefore = frame.AtWorld(sx, sy);
  eyes->ShowEyes();
  for (int i = 0; i < 60; ++i) frame.Draw();
  ASSERT_EQ(eyes->GetState(), FuryEyes::State::Open);
  const Color32 eye = frame.AtWorld(sx, sy);
  EXPECT_FALSE(Near(eye, skyBefore, 30)) << "the open eye shows over the sky";
  EXPECT_GT(eye.r, eye.b + 80) << "a warm, glowing eye";
  // The wall hides the eye behind it: only its green shows there.
  const Color32 behind = frame.AtWorld(hidden.Position().x + 4.0f, hidden.Position().y);
  EXPECT_EQ(behind.r, 0);
  EXPECT_EQ(behind.b, 0);

  // The fury's colours: the sky and the eyes in it turn red, the eyes brighter than the sky; the world's
  // darker tint leaves them alone.
  Shader::SetGlobalColor("_GLOBAL_SKY_COLOR", Color(1.0f, 0.0f, 0.0f, 1.0f));
  Shader::SetGlobalColor("_GLOBAL_COLOR", Color(0.8f, 0.0f, 0.0f, 1.0f));
  Shader::SetGlobalColor("_GLOBAL_ENEMY_COLOR", Color(1.5f, 0.0f, 0.0f, 1.0f));
  frame.Draw();
  const Color32 furyEye = frame.AtWorld(sx, sy);
  const Color32 furySky = frame.AtWorld(sx, sy - 14.0f);
  EXPECT_EQ(furyEye.g, 0);
  EXPECT_EQ(furyEye.b, 0);
  EXPECT_TRUE(Near(furyEye, Color32{eye.r, 0, 0, 255}, 3)) << "the eye's own red, untouched by the world's tint";
  EXPECT_EQ(furySky.g, 0);
  EXPECT_LT(furySky.r + 60, furyEye.r);
}

}  // namespace
}  // namespace grondel::testing
