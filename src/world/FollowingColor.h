#pragma once

#include "platform/core/Math.h"

namespace grondel {

/// A colour that eases towards a target over a given time. Each step covers the fraction `progress` of
/// the difference left by the previous step, so it eases out and lands on the target exactly when the
/// progress reaches 1.
class FollowingColor {
 public:
  bool updating = false;
  float progress = 0.0f;
  /// Progress per second.
  float speed = 0.0f;
  Color currentColor = Color::White();
  Color targetColor = Color::White();

  /// Jumps to a colour; an easing under way goes on from it.
  void SetInitialColor(Color color) { currentColor = color; }
  /// Starts easing towards `color` over `time` seconds (at once when time is 0 or less).
  void SetColor(Color color, float time);
  Color GetColor() const { return currentColor; }
  /// Advances by the scaled frame time; true when the colour may have changed in this step.
  bool FrameStep();
  bool FrameStep(float dt);
};

}  // namespace grondel
