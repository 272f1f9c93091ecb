#pragma once

#include "content/art/ArtSet.h"

namespace grondel::art {

/// Runs every art recipe of data/art: the palettes, the hero and his effects, the foes, the speech bubbles,
/// the interface pieces, the world of every environment, the obstacles, bonuses and hit effects.
class ArtLibrary {
 public:
  static constexpr const char* MASTER_PALETTE_FILE = "art/master_palette.json";
  static constexpr const char* GRONDEL_PALETTE_FILE = "art/hero_palette.json";
  static constexpr const char* PIXEL_SPRITE = "Art/Pixel";

  /// Makes everything from the recipes; the same files give the same pixels, byte for byte. Throws
  /// DataError for a broken recipe.
  static ArtSet Generate();
  /// Generate in pieces, steps 0 to GENERATION_STEPS - 1 in order into the same set (for a start-up
  /// that makes the art between frames).
  static constexpr int GENERATION_STEPS = 7;
  static void GenerateStep(ArtSet& set, int step);
};

}  // namespace grondel::art
