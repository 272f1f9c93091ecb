#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Rect.h"
#include "platform/ui/UiTransform.h"

namespace grondel {

class RenderContext;
class Selectable;
class UiSystem;

/// Something the canvas draws: a colour, an optional material, and whether touches hit it.
class Graphic : public Component {
  GRONDEL_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  /// Null draws plainly; a material's "_Color" multiplies the graphic (a panel's shared alpha).
  Material* material = nullptr;
  /// Touches on it reach the control it belongs to (itself or an ancestor), and stop there.
  bool raycastTarget = true;

  /// The rectangle it was last laid out at, in screen pixels of its own frame (see ScreenFrame).
  const Rect& ScreenRect() const { return rect_; }
  /// How its rectangle is turned on the screen (by its entity's rotation and its parents').
  const UiTransform& ScreenFrame() const { return frame_; }
  /// Whether a screen point lies on it, turned as drawn.
  bool Contains(Vec2 screen) const { return rect_.Contains(frame_.FromScreen(screen)); }
  /// Its colour as drawn: `color` × the tint of the control it shows (pressed, disabled).
  Color DrawColor() const { return color * tint_; }
  void SetMaterial(std::shared_ptr<Material> m) {
    material = m.get();
    ownedMaterial_ = std::move(m);
  }

  virtual void Draw(RenderContext& context, float scale) = 0;

 protected:
  friend class UiSystem;
  friend class Selectable;
  Rect rect_;
  UiTransform frame_;
  Color tint_ = Color::White();
  std::shared_ptr<Material> ownedMaterial_;
};

}  // namespace grondel
