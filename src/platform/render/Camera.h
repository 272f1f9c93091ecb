#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace grondel {

/// An orthographic camera looking down the z axis at its entity's x and y. The first active camera is
/// the main one; it clears the picture to its background colour and draws every renderer.
class Camera : public Component {
  GRONDEL_COMPONENT(Camera)
 public:
  /// Half the visible height, in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// The widest picture (width / height) the scene is made to show; on a wider screen the world beyond
  /// it at the sides is covered by black bars, under the user interface. 0: the whole screen, always.
  float maxAspect = 0.0f;

  void OnCreate() override;
  void OnDestroy() override;

  /// The main camera of the current engine, or null.
  static Camera* Main();

  float Aspect() const;
  /// The visible world rectangle (the bars of maxAspect included).
  Rect WorldRect() const;
  /// Screen pixels of each side bar: 0 unless the screen is wider than maxAspect.
  float BarWidth() const;
  /// World units to screen pixels (origin bottom-left, y up) and back; z is kept.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// Screen pixels per world unit.
  float PixelsPerUnit() const;
};

}  // namespace grondel
