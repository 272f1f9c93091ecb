#pragma once

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace grondel {

/// Draws a sprite at its entity's transform: a negative scale mirrors it, as do flipX and flipY.
class SpriteRenderer : public Renderer {
  GRONDEL_COMPONENT(SpriteRenderer)
 public:
  Sprite* sprite = nullptr;
  /// Multiplies the sprite's texels; components above 1 brighten it.
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  /// Shows a sprite that someone else keeps alive (an asset, an animation frame).
  void SetSprite(Sprite* s);
  /// Shows a sprite made at run time and keeps it alive while it is shown.
  void SetSprite(std::shared_ptr<Sprite> s);

  Bounds GetBounds() const override;
  void Render(RenderContext& context) override;

 private:
  struct RunState {
    /// The sprite made at run time that is shown, kept alive while it is.
    std::shared_ptr<Sprite> ownedSprite;
    bool operator==(const RunState&) const = default;
  };
  RunState run_;
};

}  // namespace grondel
