#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel {

/// Fits the orthographic view, made for 16:9, to the screen: when the camera is created, and again
/// whenever the screen changes size (a window resized, a phone turned). On a narrower screen (down to
/// 4:3) the whole width stays in view: the size becomes made × (16/9 ÷ aspect), rounded to a whole
/// number (halves to even), and with `useOffset` the camera rises by the change so that the bottom edge
/// of the view stays where it was. On a wider screen (up to 21:9) the whole height stays in view, so
/// that nothing of the scene is cut (the main menu's title and switches sit at the top): the size is the
/// one made, and the sides beyond the 16:9 picture are covered by bars (Camera::maxAspect).
class CameraAspectRatio : public Component {
  GRONDEL_COMPONENT(CameraAspectRatio)
 public:
  static constexpr float DESIGN_ASPECT = 1.7777778f;

  bool useOffset = true;

  void OnCreate() override;
  void FrameStep() override;

  void AdjustCamera();
  /// Screen width / screen height.
  static float GetCurrentAspectRatio();
  /// The fitted orthographic size for an aspect (the same size at 16:9 and wider).
  static float FittedSize(float size, float aspect);

 private:
  struct RunState {
    /// The orthographic size and local position the camera was made with, for 16:9.
    float madeSize = 0.0f;
    Vec3 madePosition;
    /// The screen size of the last fit.
    int fittedWidth = -1;
    int fittedHeight = -1;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
