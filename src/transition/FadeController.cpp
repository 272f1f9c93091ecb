#include "transition/FadeController.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Ui.h"
#include "progress/GameState.h"

namespace grondel {

void FadeController::Describe(TypeBuilder<FadeController>& t) {
  t.Field("fadeSpeed", &FadeController::fadeSpeed)
      .Field("fadeIn", &FadeController::fadeIn)
      .Field("fadeProgress", &FadeController::fadeProgress);
}
GRONDEL_REGISTER_COMPONENT(FadeController);

void FadeController::OnCreate() { image_ = GetComponent<Image>(); }

void FadeController::FadeIn(Color color, float duration) {
  SetColor({color.r, color.g, color.b, 1.0f});
  // What shows through a fade in is already there to be pressed: a tap on Play counts.
  SetCatchesTouches(false);
  fadeSpeed = 1.0f / duration;
  fadeIn = true;
  fadeProgress = 0.0f;
}

void FadeController::StartFadeOut(Color color, float duration) {
  SetColor({color.r, color.g, color.b, 0.0f});
  // The player has chosen to leave: nothing under the cover may be pressed any more.
  SetCatchesTouches(true);
  fadeSpeed = 1.0f / duration;
  fadeIn = false;
  fadeProgress = 0.0f;
}

void FadeController::SetCatchesTouches(bool on) {
  if (Image* image = image_.Get()) image->raycastTarget = on;
}

void FadeController::SetColor(Color color) {
  // With reduced motion a bright fade (the white of a game over) would flash the whole screen: it is
  // made dark instead, at the same alpha.
  if (GameState::instance && GameState::instance->saveData.reducedMotion && color.r + color.g + color.b > 1.5f) {
    color = {0.0f, 0.0f, 0.0f, color.a};
  }
  if (Image* image = image_.Get()) image->color = color;
}

void FadeController::FrameStep() {
  fadeProgress += fadeSpeed * Time::DeltaTime();
  if (fadeProgress >= 1.0f) {
    if (fadeIn) Destroy(&GetEntity());
    if (onFadeEnd.Count() > 0) onFadeEnd.Invoke();
  }
  // A finished fade out holds full cover: the unclamped curve would fall again past 1 and uncover the
  // screen while the next scene loads.
  const float q = fadeProgress >= 1.0f ? 1.0f : QuadraticInOut(fadeProgress);
  if (Image* image = image_.Get()) image->color.a = fadeIn ? 1.0f - q : q;
}

float FadeController::QuadraticInOut(float t) {
  const float u = 2.0f * t;
  if (u < 1.0f) return u * (u * 0.5f);
  return ((u - 1.0f) * ((u - 1.0f) - 2.0f) - 1.0f) * -0.5f;
}

}  // namespace grondel
