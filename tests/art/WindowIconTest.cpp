#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "art/ArtTestSupport.h"
#include "content/art/Palette.h"
#include "content/art/WindowIcon.h"

namespace grondel::art {
namespace {

std::array<uint8_t, 4> PixelOf(const RgbaImage& image, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

/// Whether the box [x0, x1) × [y0, y1) of an icon of `side` lies inside its safe zone, corners and all.
bool InsideTheSafeZone(int side, int x0, int y0, int x1, int y1) {
  const double c = side / 2.0, r = 0.4 * side;
  for (const int x : {x0, x1}) {
    for (const int y : {y0, y1}) {
      if (std::hypot(x - c, y - c) > r) return false;
    }
  }
  return true;
}

// The maskable icon at the sizes a page or a launcher asks for: opaque to its edges, its corners the
// backdrop's colour, and the sprite drawn whole inside the safe zone at a whole scale (each texel a square
// of pixels of its colour), no smaller than needed.
TEST(MaskableIcon, TheSpriteLiesWholeInTheSafeZoneOnAnOpaqueBackground) {
  const ArtSet& set = testing::GeneratedArt();
  const SpriteArt* sprite = set.FindSprite(WindowIcon::SPRITE);
  ASSERT_TRUE(sprite);
  const IndexedImage::Bounds opaque = sprite->image.OpaqueBounds();
  ASSERT_FALSE(opaque.IsEmpty());
  const Palette& palette = set.PaletteOf(*sprite);
  for (const int side : {64, 96, 128, 160, 192, 256, 512, 1024}) {
    SCOPED_TRACE(side);
    const RgbaImage icon = WindowIcon::Maskable(set, side);
    ASSERT_EQ(icon.width, side);
    ASSERT_EQ(icon.height, side);
    ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(side) * side * 4);

    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const auto p = PixelOf(icon, x, y);
        ASSERT_EQ(p[3], 255) << "a see-through pixel at " << x << ", " << y;
        if (p == WindowIcon::BACKGROUND) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
    const std::array<std::pair<int, int>, 4> corners = {{{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}};
    for (const auto& [x, y] : corners) {
      EXPECT_EQ(PixelOf(icon, x, y), WindowIcon::BACKGROUND) << "the corner " << x << ", " << y;
    }
    ASSERT_LT(x0, x1) << "no picture on the background";
    EXPECT_TRUE(InsideTheSafeZone(side, x0, y0, x1, y1)) << "the picture spans " << x0 << ", " << y0 << " to " << x1
                                                         << ", " << y1;

    // The picture is the sprite's opaque part at a whole scale, in the middle (to the pixel).
    const int w = x1 - x0, h = y1 - y0;
    ASSERT_EQ(w % opaque.width, 0) << w;
    const int scale = w / opaque.width;
    ASSERT_EQ(h, opaque.height * scale);
    EXPECT_LE(std::abs(x0 - (side - x1)), 1);
    EXPECT_LE(std::abs(y0 - (side - y1)), 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t index = sprite->image.At(opaque.x + (x - x0) / scale, opaque.y + (y - y0) / scale);
        const auto expected =
            index == IndexedImage::TRANSPARENT ? WindowIcon::BACKGROUND : Palette::ToBytes(palette.At(index));
        ASSERT_EQ(PixelOf(icon, x, y), expected) << x << ", " << y << " at a scale of " << scale;
      }
    }
    // One step larger would reach out of the safe zone.
    const int bigger = (scale + 1) * std::max(opaque.width, opaque.height);
    EXPECT_FALSE(InsideTheSafeZone(side, (side - bigger) / 2, (side - bigger) / 2, (side + bigger) / 2,
                                   (side + bigger) / 2))
        << "drawn at " << scale << " though " << scale + 1 << " fits";
  }
}

// A side too small for the sprite at one pixel a texel inside the safe zone gives no icon (the program
// refuses it with its reason); so does a set without the sprite.
TEST(MaskableIcon, NoIconWhereThePictureDoesNotFit) {
  const ArtSet& set = testing::GeneratedArt();
  for (const int side : {0, -64, 1, 32, 45}) {
    EXPECT_EQ(WindowIcon::MaskableScale(set, side), 0) << side;
    EXPECT_EQ(WindowIcon::Maskable(set, side).width, 0) << side;
  }
  EXPECT_EQ(WindowIcon::MaskableScale(set, 64), 1);
  ArtSet empty;
  EXPECT_EQ(WindowIcon::Maskable(empty, 512).width, 0);
  EXPECT_TRUE(WindowIcon::Maskable(empty, 512).pixels.empty());
}

}  // namespace
}  // namespace grondel::art
