#pragma once

#include "content/art/ArtSet.h"

namespace grondel::art {

/// Runs every art recipe of data/art: the palettes, the hero and his effects, the speech bubbles,
/// the interface pieces.
class ArtLibrary {
 public:
  static constexpr const char* MASTER_PALETTE_FILE = "art/master_palette.json";
  static constexpr const char* HERO_PALETTE_FILE = "art/hero_palette.json";
  static constexpr const char* PIXEL_SPRITE = "Art/Pixel";

  /// Makes everything from the recipes; the same files give the same pixels, byte for byte. Throws
  /// DataError for a broken recipe.
  static ArtSet Generate();
};

}  // namespace grondel::art
