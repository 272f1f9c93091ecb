#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "content/art/ContactSheet.h"

namespace grondel::art {

struct ArtSet;

/// The program's icon: the sprite `Menu/WindowIcon` of the menus' recipes, each pixel made `scale` ×
/// `scale` (the window manager scales it down smoothly, not up). The same picture is set on the window
/// and written as the PNG a desktop file names.
class WindowIcon {
 public:
  static constexpr const char* SPRITE = "Menu/WindowIcon";
  static constexpr int SCALE = 4;

  /// The maskable form of a home-screen icon: what a phone crops to a circle, a rounded square or a
  /// teardrop. Every crop keeps the safe zone, the circle of SAFE_ZONE × the side round the centre, so the
  /// sprite's opaque part lies inside it; everything else is BACKGROUND, opaque to the edges.
  static constexpr double SAFE_ZONE = 0.4;
  /// The loading screen's backdrop, which is also the page's and its manifest's background colour (#120c1c).
  static constexpr std::array<uint8_t, 4> BACKGROUND = {0x12, 0x0c, 0x1c, 0xff};

  /// Empty (0 × 0) when the set has no such sprite.
  static RgbaImage Make(const ArtSet& set, int scale = SCALE);
  /// The maskable icon, `side` × `side`: the sprite's opaque part centred on BACKGROUND at the largest
  /// whole scale whose bounding box lies inside the safe zone. Empty when the set has no such sprite or
  /// when the picture does not fit even at one pixel a texel (MaskableScale is 0).
  static RgbaImage Maskable(const ArtSet& set, int side);
  /// The scale Maskable draws the sprite at, 0 when it does not fit or there is no such sprite.
  static int MaskableScale(const ArtSet& set, int side);
  /// Any sprite of the set so, each pixel `scale` × `scale`; empty when the set has no sprite `name`.
  static RgbaImage Scaled(const ArtSet& set, const std::string& name, int scale);
};

}  // namespace grondel::art
