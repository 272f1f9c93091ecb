#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace grondel {

class UiSystem;

/// Where an element sits in its parent's rectangle: the anchors are fractions of the parent (equal
/// anchors pin a point, different ones stretch), `anchoredPosition` moves the pivot from the anchors'
/// reference point, `sizeDelta` is the size beyond the anchors' span, and the pivot is the fraction of the
/// element that sits at that point. All in canvas units. The entity's local position moves the element
/// further (code that moves an element, a pop-up or a shaking splash, moves its entity), and its local
/// scale scales the element (and its children) around the pivot. An entity of the canvas without a
/// UiRect fills its parent, moved by its local position.
class UiRect : public Component {
  GRONDEL_COMPONENT(UiRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle inside a parent rectangle (both in the same units), before the entity's scale.
  Rect Layout(const Rect& parent) const;
  /// The last laid-out rectangle in screen pixels (origin bottom-left).
  const Rect& ScreenRect() const { return screenRect_; }

 private:
  friend class UiSystem;
  Rect screenRect_;
};

}  // namespace grondel
