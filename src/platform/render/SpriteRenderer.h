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

  void OnCreate() override;
  /// Back to the sprite, colour and flips it was made with.
  void OnReuse() override;
  Bounds GetBounds() const override;
  void Render(RenderContext& context) override;

 private:
  std::shared_ptr<Sprite> ownedSprite_;
  Sprite* madeSprite_ = nullptr;
  std::shared_ptr<Sprite> madeOwnedSprite_;
  Color madeColor_ = Color::White();
  bool madeFlipX_ = false, madeFlipY_ = false;
  int madeSortingOrder_ = 0;
};

}  // namespace grondel
