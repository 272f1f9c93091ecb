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
  /// Any sprite of the set so, each pixel `scale` × `scale`; empty when the set has no sprite `name`.
  static RgbaImage Scaled(const ArtSet& set, const std::string& name, int scale);
};

}  // namespace grondel::art
