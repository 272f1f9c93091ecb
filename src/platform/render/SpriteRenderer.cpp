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
  if (ownedSprite_.get() != s) ownedSprite_.reset();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  sprite = s.get();
  ownedSprite_ = std::move(s);
}

Bounds SpriteRenderer::GetBounds() const {
  const Transform2D t = WorldTransform();
  if (!sprite) return {t.position, {}};
  const Bounds local = sprite->LocalBounds();
  const Vec2 lo = local.Min().XY(), hi = local.Max().XY();
  const Vec2 corners[4] = {t.Apply(lo), t.Apply({hi.x, lo.y}), t.Apply(hi), t.Apply({lo.x, hi.y})};
  Vec2 mn = corners[0], mx = corners[0];
  for (const Vec2& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  return {Vec3((mn + mx) * 0.5f, t.position.z), Vec3((mx - mn) * 0.5f, 0.0f)};
}

void SpriteRenderer::Render(RenderContext& context) {
  if (!sprite) return;
  Transform2D t = WorldTransform();
  if (flipX) t.scale.x = -t.scale.x;
  if (flipY) t.scale.y = -t.scale.y;
  context.DrawSprite(*sprite, t, color, material);
}

}  // namespace grondel
