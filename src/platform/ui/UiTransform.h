#pragma once

#include "platform/core/Math.h"

namespace grondel {

/// Where an element's own frame lies on the screen: laid-out rectangles are in the element's frame, and
/// this turns them about the pivots of the element and its turned parents (screen pixels, origin
/// bottom-left, degrees counter-clockwise). The identity for an element that nothing turns.
struct UiTransform {
  float cos = 1.0f;
  float sin = 0.0f;
  Vec2 offset;

  bool IsIdentity() const { return sin == 0.0f && cos == 1.0f && offset.x == 0.0f && offset.y == 0.0f; }
  /// A point of the frame on the screen.
  Vec2 ToScreen(Vec2 p) const { return {cos * p.x - sin * p.y + offset.x, sin * p.x + cos * p.y + offset.y}; }
  /// A screen point in the frame (what hit tests compare with the rectangle).
  Vec2 FromScreen(Vec2 p) const {
    const Vec2 d{p.x - offset.x, p.y - offset.y};
    return {cos * d.x + sin * d.y, -sin * d.x + cos * d.y};
  }
  /// This frame turned further by `degrees` about `pivot` (a point of this frame).
  UiTransform TurnedAbout(Vec2 pivot, float degrees) const;
};

}  // namespace grondel
