#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/data/Asset.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace grondel {

/// A rectangle of a texture drawn as a quad: its pivot is the point of the sprite that sits at the
/// renderer's position, and pixelsPerUnit says how many texels make one world unit.
class Sprite : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "sprite";

  /// `rect` in texels (y from the bottom of the texture); `pivot` in fractions of the rectangle from its
  /// bottom-left corner ((0.5, 0.5) is the centre). The sprite keeps the texture alive.
  static std::shared_ptr<Sprite> Create(Texture& texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 1.0f);
  /// A sprite over the whole texture.
  static std::shared_ptr<Sprite> Create(Texture& texture, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 1.0f);

  Texture& GetTexture() const { return *texture_; }
  /// The rectangle of the texture, in texels.
  const Rect& TextureRect() const { return rect_; }
  /// Offset of the drawn pixels inside the rectangle; sprites are never trimmed, so always (0, 0).
  Vec2 TextureRectOffset() const { return {}; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  /// Size in world units at scale 1.
  Vec2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  /// Local box around the pivot, in world units at scale 1.
  Bounds LocalBounds() const;

  /// Texels along each edge that a sliced image keeps unstretched (its corners and edges); all 0 by
  /// default. Clamped to the rectangle.
  struct Border {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    constexpr bool operator==(const Border&) const = default;
  };
  void SetBorder(Border border);

  /// Points a sprite made at run time at another rectangle, of any texture, keeping that texture alive.
  /// Only for a sprite that one renderer owns and shows (a piece of debris cut anew at each use); a sprite
  /// that others share, an asset or an animation frame, is never recut.
  void Recut(Texture& texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 1.0f);
  const Border& GetBorder() const { return border_; }
  bool HasBorder() const { return border_.left > 0 || border_.bottom > 0 || border_.right > 0 || border_.top > 0; }

 private:
  Sprite() = default;

  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 1.0f;
  Border border_;
};

}  // namespace grondel
