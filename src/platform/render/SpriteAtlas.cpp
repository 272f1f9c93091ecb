/*
 * Builds one texture out of many pictures and cuts a sprite for each. Pack sizes the pictures,
 * lays them out in rows, copies and applies the texels, and only then makes the sprites; a failure
 * in sizing or layout returns null before a texture exists. Names and sprites are stored in input
 * order at matching indices, which Find relies on.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <numeric>

#include "platform/core/Log.h"

namespace grondel {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Pack(std::span<const AtlasImage> images, int maxSize) {
  struct Place {
    int x = 0, y = 0, w = 0, h = 0;
    Rect source;
  };
  std::vector<Place> places(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const AtlasImage& im = images[i];
    if (!im.source) {
      Log::Error("render: atlas picture \"", im.name, "\" has no texture");
      return nullptr;
    }
    Rect r = im.rect;
    if (r.width <= 0 || r.height <= 0) r = Rect(0, 0, static_cast<float>(im.source->Width()), static_cast<float>(im.source->Height()));
    places[i].source = r;
    places[i].w = static_cast<int>(r.width);
    places[i].h = static_cast<int>(r.height);
  }
  // Rows of pictures, tallest first; a texel of space around each.
  std::vector<size_t> order(images.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices rather than pictures, so places[i] keeps matching images[i]; equal heights keep
  // their input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a].h > places[b].h; });
  int x = 1, y = 1, rowHeight = 0, width = 1;
  for (size_t i : order) {
    Place& p = places[i];
    // After this check a picture fits at the start of a row, so the wrap below needs no second
    // try.
    if (p.w + 2 > maxSize) {
      Log::Error("render: atlas picture \"", images[i].name, "\" is wider than ", maxSize, " texels");
      return nullptr;
    }
    // With maxSize 64, widths 30, 30 and 10 start at x = 1 and 32; the third would end at 63 + 10
    // + 1 = 74, so it opens a new row, at y = 1 + 20 + 1 = 22 if the first row is 20 high.
    if (x + p.w + 1 > maxSize) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    p.x = x;
    p.y = y;
    x += p.w + 1;
    rowHeight = std::max(rowHeight, p.h);
    width = std::max(width, x);
  }
  const int height = y + rowHeight + 1;
  if (height > maxSize) {
    Log::Error("render: ", images.size(), " pictures do not fit into an atlas of ", maxSize, " x ", maxSize);
    return nullptr;
  }
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->texture_ = Texture::Create(width, height);
  Texture& t = *atlas->texture_;
  for (size_t i = 0; i < images.size(); ++i) {
    const Place& p = places[i];
    const int sx = static_cast<int>(p.source.x), sy = static_cast<int>(p.source.y);
    for (int row = 0; row < p.h; ++row) {
      // A rectangle reaching past its source gives transparent texels there, because GetPixel32
      // reads such coordinates as transparent black.
      for (int col = 0; col < p.w; ++col) t.SetPixel32(p.x + col, p.y + row, images[i].source->GetPixel32(sx + col, sy + row));
    }
  }
  t.Apply();
  for (size_t i = 0; i < images.size(); ++i) {
    const Place& p = places[i];
    atlas->names_.push_back(images[i].name);
    atlas->sprites_.push_back(Sprite::Create(t, Rect(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w),
                                                     static_cast<float>(p.h)),
                                             images[i].pivot, images[i].pixelsPerUnit));
    atlas->sprites_.back()->SetName(images[i].name);
  }
  return atlas;
}

// Among pictures of the same name the first one given wins. The atlas keeps ownership of the
// sprite returned.
Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return sprites_[i].get();
  }
  return nullptr;
}

}  // namespace grondel
