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
  t.RunState(&SpriteRenderer::run_);
}
GRONDEL_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSprite(Sprite* s) {
  sprite = s;
  if (run_.ownedSprite.get() != s) run_.ownedSprite.reset();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  sprite = s.get();
  run_.ownedSprite = std::move(s);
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
