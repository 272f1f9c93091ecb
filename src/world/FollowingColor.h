#pragma once

#include "platform/core/Math.h"

namespace grondel {

/// A colour that eases towards a target over a given time: the hero's tint, and the camera's global
/// colours. Each frame step covers the fraction `progress` of what is left between the current colour and
/// the target, so the approach eases out and lands exactly on the target when `progress` reaches 1.
struct FollowingColor {
  bool updating = false;
  /// 0 at SetColor; the colour is the target from 1 on.
  float progress = 0.0f;
  /// Progress per second of scaled time.
  float speed = 0.0f;
  Color currentColor = Color::White();
  Color targetColor = Color::White();

  /// Jumps to `color` without easing; a running easing goes on towards its target from there.
  void SetInitialColor(Color color) { currentColor = color; }
  /// Eases from the current colour to `color` over `time` seconds.
  void SetColor(Color color, float time);
  Color GetColor() const { return currentColor; }
  /// Advances by the scaled frame time; true when the colour may have changed in this step.
  bool FrameStep();
  /// The same with an explicit step, in seconds.
  bool FrameStep(float deltaTime);
};

}  // namespace grondel
