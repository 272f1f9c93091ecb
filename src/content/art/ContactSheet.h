#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// A set of colours for the hero's recolourable parts, in the order of their customizations.
struct SheetLookRecipe {
  GRONDEL_RECORD(SheetLookRecipe)
  std::string name;
  std::vector<Color> skin;
  std::vector<Color> hair;
  std::vector<Color> pants;
  std::vector<Color> weapon;
  std::vector<Color> jewelry;
};

/// What the contact sheet shows besides the default look: other looks, and the kills of the bloodied row.
struct SheetRecipe {
  GRONDEL_RECORD(SheetRecipe)
  std::vector<SheetLookRecipe> looks;
  int bloodKills = 6;
  /// Each art pixel becomes scale x scale pixels of the sheet.
  int scale = 2;
};

/// An RGBA picture, rows top first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

/// A picture of every generated sprite and animation: each hero clip frame by frame in the default look,
/// the sheet's other looks and a bloodied palette, the effect overlays on their clips, each foe's clips in
/// the looks of the environments it appears in, and the bubbles.
class ContactSheet {
 public:
  static constexpr const char* RECIPE_FILE = "art/sheet.json";

  static RgbaImage Compose(const ArtSet& set, const SheetRecipe& recipe);
};

}  // namespace grondel::art
