#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Asset.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel {

/// One picture to put into an atlas: a rectangle of a source texture (the whole texture when the
/// rectangle is empty), with the pivot and pixels per unit of the sprite it becomes.
struct AtlasImage {
  std::string name;
  const Texture* source = nullptr;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 1.0f;
};

/// Many small pictures packed into one texture, so that the sprites cut from it share one device texture
/// (the device batches draws of one texture). Pictures are packed in rows, tallest first, with a
/// transparent texel between them so that no sprite bleeds into its neighbour.
class SpriteAtlas : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "atlas";

  /// Null with a logged error when a picture has no source or the pictures do not fit into
  /// maxSize × maxSize texels.
  static std::shared_ptr<SpriteAtlas> Pack(std::span<const AtlasImage> images, int maxSize = 2048);

  Texture& GetTexture() const { return *texture_; }
  /// The sprite made from the picture of that name, or null.
  Sprite* Find(std::string_view name) const;
  /// Sprites in the order of the pictures given.
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace grondel
