/*
 * Builds sprites as rectangles cut from a texture and derives their border and local box. Create
 * and Recut keep pixelsPerUnit above zero, since Size divides by it.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace grondel {

std::shared_ptr<Sprite> Sprite::Create(Texture& texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  // The constructor is private, so std::make_shared cannot be used here.
  std::shared_ptr<Sprite> s(new Sprite());
  // The texture must already be owned by a shared_ptr, or shared_from_this throws.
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

void Sprite::Recut(Texture& texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  if (texture_.get() != &texture) texture_ = texture.shared_from_this();
  rect_ = rect;
  pivot_ = pivot;
  pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  // The old border was clamped to the previous rectangle, so it must be set again after a recut.
  border_ = {};
}

// Left and bottom win when edges compete: at width 10, left 7 and right 6 become 7 and 3.
void Sprite::SetBorder(Border b) {
  const float w = rect_.width, h = rect_.height;
  b.left = std::clamp(b.left, 0.0f, w);
  b.right = std::clamp(b.right, 0.0f, w - b.left);
  b.bottom = std::clamp(b.bottom, 0.0f, h);
  b.top = std::clamp(b.top, 0.0f, h - b.bottom);
  border_ = b;
}

// The centre is offset from the pivot: a 4 by 2 sprite with pivot (0, 0) has its centre at (2, 1).
Bounds Sprite::LocalBounds() const {
  const Vec2 size = Size();
  const Vec2 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y};
  return {Vec3(center, 0.0f), Vec3(size.x * 0.5f, size.y * 0.5f, 0.0f)};
}

}  // namespace grondel
