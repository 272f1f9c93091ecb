#include "demo/DemoComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/EntityDesc.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

void DemoSpinner::Describe(TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
GRONDEL_REGISTER_COMPONENT(DemoSpinner);

void DemoSpinner::FrameStep() {
  GetEntity().SetLocalRotation(GetEntity().LocalRotation() + degreesPerSecond * Time::DeltaTime());
}

void DemoBlinker::Describe(TypeBuilder<DemoBlinker>& t) {
  t.Field("target", &DemoBlinker::target).Field("interval", &DemoBlinker::interval);
  t.Operation("Toggle", &DemoBlinker::Toggle);
}
GRONDEL_REGISTER_COMPONENT(DemoBlinker);

void DemoBlinker::OnSetup() { Invoke("Toggle", interval); }

void DemoBlinker::Toggle() {
  // A missing target skips only the switch; the count and the next booking still go on.
  if (target) target->SetActive(!target->IsActiveSelf());
  ++toggles_;
  Invoke("Toggle", interval);
}

void DemoSpawner::Describe(TypeBuilder<DemoSpawner>& t) {
  t.Field("source", &DemoSpawner::source)
      .Field("count", &DemoSpawner::count)
      .Field("interval", &DemoSpawner::interval)
      .Field("firstPosition", &DemoSpawner::firstPosition)
      .Field("step", &DemoSpawner::step);
  t.Operation("Spawn", &DemoSpawner::Spawn);
}
GRONDEL_REGISTER_COMPONENT(DemoSpawner);

void DemoSpawner::OnSetup() { Invoke("Spawn", interval); }

void DemoSpawner::Spawn() {
  if (!source || spawned_ >= count) return;
  const Vec3 p = firstPosition + step * static_cast<float>(spawned_);
  Entity* e = Clone(*source, p);
  ++spawned_;
  Log::Info("demo: cloned ", source->Name(), " #", spawned_, " as \"", e->Name(), "\" at (", p.x, ", ", p.y, ")");
  if (spawned_ < count) Invoke("Spawn", interval);
}

void DemoSceneSwitcher::Describe(TypeBuilder<DemoSceneSwitcher>& t) {
  t.Field("nextScene", &DemoSceneSwitcher::nextScene).Field("seconds", &DemoSceneSwitcher::seconds);
  t.Operation("Switch", &DemoSceneSwitcher::Switch);
}
GRONDEL_REGISTER_COMPONENT(DemoSceneSwitcher);

void DemoSceneSwitcher::OnSetup() {
  // Without a positive time it waits for a call of Switch (a button).
  if (!nextScene.empty() && seconds > 0.0f) Invoke("Switch", seconds);
}

void DemoSceneSwitcher::Switch() { SceneManager::LoadScene(nextScene); }

void DemoFrameCounter::Describe(TypeBuilder<DemoFrameCounter>&) {}
GRONDEL_REGISTER_COMPONENT(DemoFrameCounter);

void DemoFrameCounter::OnCreate() {
  // The first counter lives on; the copies that later loads of the scene bring are dropped at once.
  if (instance_ && instance_ != this) {
    Destroy(&GetEntity());
    return;
  }
  instance_ = this;
  GetEntity().KeepAcrossSceneLoads();
}

void DemoFrameCounter::FrameStep() {
  ++frames_;
  // Scenes are told apart by name, so loading the active scene again under the same name adds
  // nothing to scenes_.
  if (SceneManager::ActiveSceneName() != lastScene_) {
    lastScene_ = SceneManager::ActiveSceneName();
    ++scenes_;
    Log::Info("demo: frame ", frames_, ", scene \"", lastScene_, "\" (", GetEntity().GetEngine().EntityCount(),
              " entities)");
  }
}

void DemoFrameCounter::OnDestroy() {
  // A dropped copy must not clear the pointer, since the first counter is still in use.
  if (instance_ != this) return;
  instance_ = nullptr;
  Log::Info("demo: ", frames_, " frames over ", scenes_, " scene loads");
}

}  // namespace grondel
