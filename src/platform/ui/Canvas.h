#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace grondel {

/// The root of a screen-space user interface. Everything below its entity is laid out in canvas units,
/// a picture of `referenceResolution` scaled to the screen: by the width, by the height, or in between
/// (`matchWidthOrHeight` 0 = width, 1 = height, blended on a log scale). Canvases are drawn over the world
/// in order of `sortingOrder`, their elements in hierarchy order (parents first, later siblings on top).
class Canvas : public Component {
  GRONDEL_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  /// Off: no control of the canvas reacts to touches any more (they pass to canvases below).
  bool inputEnabled = true;
  /// Its buttons and sliders can be walked with the arrow keys, a gamepad's pad or its stick, the one in
  /// focus framed; Return, Space or the pad's A presses it (menus, not a run's interface).
  bool navigable = false;
  /// In the world instead of on the screen: the canvas is a rectangle of `referenceResolution` world
  /// units (times the entity's scale) centred on its entity, seen through the main camera, one canvas
  /// unit per world unit (pop-ups over things of the world). It is still drawn over the world.
  bool worldSpace = false;

  void OnCreate() override;
  void OnDestroy() override;

  /// Screen pixels per canvas unit for the current screen size (and camera, in the world).
  float ScaleFactor() const;
  /// The canvas's own rectangle in screen pixels (the whole screen, or where it is in the world).
  Rect ScreenRect() const;
};

}  // namespace grondel
