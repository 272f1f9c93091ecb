#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class RenderContext;
class Selectable;
class UiSystem;

/// Walking the controls of navigable canvases without a pointer: the arrow keys, a gamepad's pad or its
/// stick move the focus to the nearest control in that direction (the first press, or Return, Space or
/// A while no focus shows, shows it where it was or on the first control the layout lists), Return, Space or the pad's
/// A clicks a focused button, and left and right move a
/// focused slider by a tenth of its range. Only controls a touch at their centre would press can be
/// focused, so a dim in front of a menu hides the menu's controls from the pad too. A touch hides the
/// focus. The focused control is framed when the interface is drawn.
class UiNavigation {
 public:
  /// One frame's navigation, after the touches; `controls` are those of the last layout.
  void Step(UiSystem& ui, std::span<Selectable* const> controls);
  /// Frames the focused control.
  void Draw(RenderContext& context, int screenHeight) const;
  /// The control in focus, when the focus shows.
  Selectable* Focused() const { return visible_ ? focus_.Get() : nullptr; }

 private:
  static bool CanFocus(UiSystem& ui, Selectable& s);
  static Selectable* FirstFocus(UiSystem& ui, std::span<Selectable* const> controls);
  Selectable* Nearest(UiSystem& ui, std::span<Selectable* const> controls, const Selectable& from, Vec2 direction) const;

  Ref<Selectable> focus_;
  bool visible_ = false;
};

}  // namespace grondel
