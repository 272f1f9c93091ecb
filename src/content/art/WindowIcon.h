#pragma once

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

  /// Empty (0 × 0) when the set has no such sprite.
  static RgbaImage Make(const ArtSet& set, int scale = SCALE);
};

}  // namespace grondel::art
