#include "hero/GrondelFixture.h"

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/ClipLibrary.h"
#include "game/ProgramServices.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Asset.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/GameAssets.h"

namespace grondel::testing {

void RegisterGrondelAssets() {
  Assets::Clear();
  TemplateLibrary::Clear();
  Log::ResetOnceKeys();
  RegisterGameAssets();
}

void GrondelTest::SetUp() {
  RegisterGrondelAssets();
  Files::SetPersistentDataPath(dataDir.Path());
  Random::Seed(5);
  engine = std::make_unique<Engine>();
  engine->AddSystem<InputSystem>();
  PhysicsWorld::Get().LoadSettings();
}

void GrondelTest::TearDown() {
  engine.reset();
  TemplateLibrary::Clear();
  Assets::Clear();
}

void GrondelTest::MakeProgress() {
  ProgramServices::MakeAll();
}

Entity* GrondelTest::MakeGround(float x0, float x1) {
  Entity* ground = engine->CreateEntity("Ground");
  ground->SetTag("Ground");
  ground->SetLayer(Layers::IndexOf("Ground"));
  ground->SetPosition(Vec2{(x0 + x1) * 0.5f, GROUND_TOP - 10.0f});
  auto* box = ground->AddComponent<BoxCollider>();
  box->SetSize({x1 - x0, 20.0f});
  return ground;
}

GrondelController* GrondelTest::MakeHero(float x) {
  Entity* e = Clone(TemplateLibrary::Get("Grondel"), Vec3{x, GROUND_TOP, 0.0f});
  hero = e->GetComponent<GrondelController>();
  return hero;
}

Entity* GrondelTest::MakeTarget(const char* tag, Vec2 min, Vec2 size) {
  Entity* e = engine->CreateEntity(tag);
  e->SetTag(tag);
  e->SetPosition(min + size * 0.5f);
  e->AddComponent<BoxCollider>()->SetSize(size);
  return e;
}

GrondelController* GrondelTest::MakeSeatedHero() {
  MakeProgress();
  MakeGround();
  MakeHero();
  Frames(10);
  return hero;
}

GrondelController* GrondelTest::MakeRunningHero() {
  MakeSeatedHero();
  hero->StartGame();
  Frames(10);
  return hero;
}

void GrondelTest::Frames(int count) {
  for (int i = 0; i < count; ++i) engine->Frame(FRAME);
}

void GrondelTest::Tap(float x) {
  InputSystem& input = *engine->GetSystem<InputSystem>();
  input.Queue(InputEvent::TouchDown(0, {x, 300.0f}));
  Frames(1);
  input.Queue(InputEvent::TouchUp(0, {x, 300.0f}));
}

void GrondelTest::PressKey(Key key) {
  InputSystem& input = *engine->GetSystem<InputSystem>();
  input.Queue(InputEvent::KeyDown(key));
  Frames(1);
  input.Queue(InputEvent::KeyUp(key));
}

}  // namespace grondel::testing
