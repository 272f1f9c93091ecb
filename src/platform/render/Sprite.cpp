#include "platform/render/Sprite.h"

#include <algorithm>

namespace grondel {

std::shared_ptr<Sprite> Sprite::Create(Texture& texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  std::shared_ptr<Sprite> s(new Sprite());
  s->texture_ = texture.shared_from_this();
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(Texture& texture, Vec2 pivot, float pixelsPerUnit) {
  return Create(texture, Rect(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())), pivot,
                pixelsPerUnit);
}

Bounds Sprite::LocalBounds() const {
  const Vec2 size = Size();
  const Vec2 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y};
  return {Vec3(center, 0.0f), Vec3(size.x * 0.5f, size.y * 0.5f, 0.0f)};
}

}  // namespace grondel
