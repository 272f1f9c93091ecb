/*
 * Draws one sprite and remembers the look it was created with, so that a reused entity starts from
 * it again. OnCreate records sprite, colour, flips and sorting order; OnReuse puts them back,
 * going through SetSprite to keep `sprite` and its owning pointer in step.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderContext.h"

namespace grondel {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Base<Renderer>();
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}
GRONDEL_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSprite(Sprite* s) {
  sprite = s;
  // Setting the sprite that is already owned keeps the ownership; dropping it could leave `sprite`
  // dangling.
  if (ownedSprite_.get() != s) ownedSprite_.reset();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  sprite = s.get();
  ownedSprite_ = std::move(s);
}

void SpriteRenderer::OnCreate() {
  Renderer::OnCreate();
  madeSprite_ = sprite;
  madeOwnedSprite_ = ownedSprite_;
  madeColor_ = color;
  madeFlipX_ = flipX;
  madeFlipY_ = flipY;
  madeSortingOrder_ = sortingOrder;
}

void SpriteRenderer::OnReuse() {
  Renderer::OnReuse();
  // The owned sprite counts only if it was the one shown at creation, since `sprite` can also be
  // assigned directly.
  if (madeOwnedSprite_ && madeOwnedSprite_.get() == madeSprite_) {
    SetSprite(madeOwnedSprite_);
  } else {
    SetSprite(madeSprite_);
  }
  color = madeColor_;
  flipX = madeFlipX_;
  flipY = madeFlipY_;
  sortingOrder = madeSortingOrder_;
}

Bounds SpriteRenderer::GetBounds() const {
  const Transform2D t = WorldTransform();
  if (!sprite) return {t.position, {}};
  return WorldBoundsOf(sprite->LocalBounds(), t);
}

void SpriteRenderer::Render(RenderContext& context) {
  if (!sprite) return;
  Transform2D t = WorldTransform();
  // Works on a copy, so the entity's own transform stays as it is. A flip cancels a scale that is
  // already negative: -2 becomes 2.
  if (flipX) t.scale.x = -t.scale.x;
  if (flipY) t.scale.y = -t.scale.y;
  context.DrawSprite(*sprite, t, color, material);
}

}  // namespace grondel
