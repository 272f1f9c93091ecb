/*
 * Gives the animation tests numbered sprites, a component that records animation events, and a
 * fixture that ties both to an engine. A test first loads its JSON, then makes an animator for a
 * controller by name and runs frames; the events that fire land in the recorder's list of calls.
 */
#include "animation/AnimationTestSupport.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel::testing {

void AddFrameSprites(int count) {
  // One texel of one small texture per frame, so that a test can tell the frames apart by sprite.
  std::shared_ptr<Texture> texture = Texture::Create(count, 1);
  for (int i = 0; i < count; ++i) {
    // Frame i shows texel i of the strip, so f3 covers x from 3 to 4.
    Assets::Add<Sprite>("f" + std::to_string(i), Sprite::Create(*texture, Rect{static_cast<float>(i), 0, 1, 1}));
  }
}

void EventRecorder::Describe(TypeBuilder<EventRecorder>& t) {
  t.Operation("A", &EventRecorder::A).Operation("B", &EventRecorder::B).Operation("C", &EventRecorder::C);
}
GRONDEL_REGISTER_COMPONENT(EventRecorder);

void Bystander::Describe(TypeBuilder<Bystander>& t) { t.Operation("OnElsewhere", &Bystander::OnElsewhere); }
GRONDEL_REGISTER_COMPONENT(Bystander);

void EventRecorder::Record(const char* name) {
  const Animator* a = GetComponent<Animator>();
  // An entity without an Animator records a time of 0.
  calls.push_back({name, Time::FrameCount(), a ? a->NormalizedTime() : 0.0f});
}

void EventRecorder::B() {
  Record("B");
  // Changes the state from inside an event call, after B has been recorded.
  if (!playOnB.empty()) GetComponent<Animator>()->Play(playOnB);
}

std::vector<std::string> EventRecorder::Names() const {
  std::vector<std::string> names;
  for (const auto& c : calls) names.push_back(c.name);
  return names;
}

AnimatorFixture::AnimatorFixture() {
  // Emptied first, or the new sprites would be lost too.
  Assets::Clear();
  Log::ResetOnceKeys();
  AddFrameSprites(10);
}

AnimatorFixture::~AnimatorFixture() { Assets::Clear(); }

void AnimatorFixture::LoadAnimations(const std::string& jsonText) {
  AnimationLibrary::Load(ParseJson(jsonText, "test.json"), "test.json");
}

Animator& AnimatorFixture::MakeAnimator(const std::string& controllerName) {
  entity = engine.CreateEntity("Animated");
  entity->AddComponent<SpriteRenderer>();
  recorder = entity->AddComponent<EventRecorder>();
  animator = entity->AddComponent<Animator>();
  // The controller must already be loaded, as it is looked up here.
  animator->SetController(Assets::Find<AnimatorController>(controllerName));
  return *animator;
}

void AnimatorFixture::Frames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

}  // namespace grondel::testing
