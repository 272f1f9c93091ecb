#include "transition/SceneTransition.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "transition/FadeController.h"

namespace grondel {

void SceneTransition::SetFadeImage(const Template* fadeImagePrefab, Entity* fadeImageParent) {
  fadeImagePrefab_ = fadeImagePrefab;
  fadeImageParent_ = fadeImageParent;
}

FadeController* SceneTransition::CreateFadeObject() {
  if (!fadeImagePrefab_) return nullptr;
  Entity* e = Clone(*fadeImagePrefab_, fadeImageParent_.Get());
  return e ? e->GetComponent<FadeController>() : nullptr;
}

FadeController* SceneTransition::FadeIn(Fade fade) {
  FadeController* controller = CreateFadeObject();
  if (controller) controller->FadeIn(fade.color, fade.duration);
  return controller;
}

FadeController* SceneTransition::FadeInOnArrival(const ArrivalFades& fades) {
  if (!GameState::instance) return nullptr;
  const auto type = static_cast<size_t>(GameState::instance->mainFadeType);
  return type < fades.size() ? FadeIn(fades[type]) : nullptr;
}

FadeController* SceneTransition::FadeOut(Fade fade, std::function<void()> onFadeOut) {
  FadeController* controller = CreateFadeObject();
  if (controller) {
    controller->FadeOut(fade.color, fade.duration, std::move(onFadeOut));
  } else {
    // Without a fade image the scene still changes.
    onFadeOut();
  }
  return controller;
}

FadeController* SceneTransition::LeaveFor(const std::string& scene, Fade fade, Leaving leaving) {
  if (leaving.arrival && GameState::instance) GameState::instance->mainFadeType = *leaving.arrival;
  return FadeOut(fade, [this, scene, leaving = std::move(leaving)] { LoadAfterFade(scene, leaving); });
}

void SceneTransition::LoadAfterFade(const std::string& scene, const Leaving& leaving) {
  // The held fade calls this on every frame step until the scene changes: one request only.
  if (!pendingScene_.empty()) return;
  if (leaving.onMissing && !std::filesystem::exists(SceneManager::ScenePath(scene))) {
    Log::Warning("no scene named \"", scene, "\": staying in this one");
    RemoveFadeOuts();
    leaving.onMissing();
    return;
  }
  if (leaving.onLeave) leaving.onLeave();
  Load(scene);
}

bool SceneTransition::Load(const std::string& scene) {
  if (!pendingScene_.empty()) return false;
  pendingScene_ = scene;
  SceneManager::LoadScene(pendingScene_);
  return true;
}

void SceneTransition::RemoveFadeOuts() {
  Entity* parent = fadeImageParent_.Get();
  if (!parent) return;
  std::vector<FadeController*> fades;
  parent->GetComponentsInChildren(fades, true);
  for (FadeController* fade : fades) {
    if (!fade->fadeIn) Destroy(&fade->GetEntity());
  }
}

}  // namespace grondel
