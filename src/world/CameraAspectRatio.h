#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// Fits the orthographic view, made for 16:9, to the screen once when the camera is created: on other
/// shapes the size becomes old × (16/9 ÷ aspect), rounded to a whole number (halves to even), and with
/// `useOffset` the camera rises by the change so the bottom edge of the view stays where it was.
class CameraAspectRatio : public Component {
  GRONDEL_COMPONENT(CameraAspectRatio)
 public:
  static constexpr float DESIGN_ASPECT = 1.7777778f;

  bool useOffset = true;

  void OnCreate() override { AdjustCamera(); }

  void AdjustCamera();
  /// Screen width / screen height.
  static float GetCurrentAspectRatio();
  /// The fitted orthographic size for an aspect (the same size at 16:9).
  static float FittedSize(float size, float aspect);
};

}  // namespace grondel
