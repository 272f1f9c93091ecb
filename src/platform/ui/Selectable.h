#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTransform.h"

namespace grondel {

class UiNavigation;
class UiSystem;

/// Base of controls that touches press: an interactable flag and a look per state, applied as a tint to
/// the target graphic (the entity's own graphic when not set).
class Selectable : public Component {
  GRONDEL_COMPONENT(Selectable)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Shown instead of the target image's sprite while pressed, when set.
  Sprite* pressedSprite = nullptr;

  void OnCreate() override;
  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  bool IsPressed() const { return pressedBy_ >= 0 && pointerInside_; }
  Graphic* Target() const;
  /// Its rectangle in screen pixels at the last layout, in its own frame (see Graphic::ScreenFrame).
  const Rect& ScreenRect() const { return rect_; }
  const UiTransform& ScreenFrame() const { return frame_; }
  bool Contains(Vec2 screen) const { return rect_.Contains(frame_.FromScreen(screen)); }

  // Called by the user-interface system.
  virtual void OnPress(Vec2 /*screen*/) {}
  virtual void OnDrag(Vec2 /*screen*/) {}
  virtual void OnRelease(Vec2 /*screen*/, bool /*inside*/) {}
  void ApplyLook();

 protected:
  friend class UiSystem;
  friend class UiNavigation;
  int pressedBy_ = -1;  // touch id, or -1
  bool pointerInside_ = false;
  bool canvasInput_ = true;
  bool canvasNavigable_ = false;
  Rect rect_;  // the control's rectangle in screen pixels, from the last layout
  UiTransform frame_;
  Sprite* normalSprite_ = nullptr;
  bool showingPressedSprite_ = false;
};

}  // namespace grondel
