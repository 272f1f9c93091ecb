#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Image;

/// A full-screen image that fades from a colour to transparent (fade in) or from transparent to a colour
/// (fade out) with a quadratic ease, on scaled time. A fade in lets touches through to what it uncovers;
/// a fade out takes every touch. A fade in destroys itself when it is done. A fade out
/// stays, holding full cover, and calls its end handlers on every frame step from its end on, until the
/// scene that a handler loads replaces the current one.
class FadeController : public Component {
  GRONDEL_COMPONENT(FadeController)
 public:
  using OnFadeEndEvent = Event<>;

  OnFadeEndEvent onFadeEnd;
  /// Progress per second: 1 / the fade's duration.
  float fadeSpeed = 1.0f;
  bool fadeIn = true;
  /// 0 at the start, 1 at the end, and beyond while a fade out holds.
  float fadeProgress = 0.0f;

  void OnCreate() override;
  void FrameStep() override;

  void FadeIn(Color color, float duration);
  template <typename Handler>
  void FadeOut(Color color, float duration, Handler onFadeEndHandler) {
    onFadeEnd.Subscribe(std::move(onFadeEndHandler));
    StartFadeOut(color, duration);
  }
  /// The image's colour; its alpha follows the fade from the next frame step on.
  void SetColor(Color color);
  /// The quadratic ease-in-out: 0 at 0, 0.5 at 0.5, 1 at 1. Not clamped: past 1 it falls again.
  static float QuadraticInOut(float t);
  Image* GetImage() const { return image_.Get(); }

 private:
  void StartFadeOut(Color color, float duration);
  void SetCatchesTouches(bool on);

  Ref<Image> image_;
};

}  // namespace grondel
