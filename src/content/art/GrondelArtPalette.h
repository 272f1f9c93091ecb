#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "content/art/Palette.h"

namespace grondel::art {

/// The hero's parts that the player recolours, numbered as the game's customization types.
enum class LookPart { Skin = 0, Hair = 1, Pants = 2, Weapon = 3, Jewelry = 4 };
constexpr int LOOK_PART_COUNT = 5;
/// Colours of each part: skin and pants are five shades (highlight, light, base, shadow, crease), the
/// weapon three (shine, blade, blade shadow), hair and jewellery one each.
constexpr std::array<int, LOOK_PART_COUNT> LOOK_PART_COLOR_COUNTS = {5, 1, 5, 3, 1};

/// A palette entry that the hero's kills stain, deepening step by step (the same record the hero's
/// palette component reads).
struct BloodMarkRecipe {
  GRONDEL_RECORD(BloodMarkRecipe)
  int colorIndex = 0;
  /// Kill count at which the mark starts to show.
  int minimumKills = 1;
  /// Further kills over which it deepens.
  int levels = 5;
  float minBlend = 0.0f;
  float maxBlend = 1.0f;
  Color color = Color::Red();
};

/// The hero's palette file: its entries and ramps, which entries each recolourable part owns, and the
/// blood marks. The mapping and mark fields carry the names the hero's palette component uses.
struct GrondelArtPaletteRecipe : PaletteRecipe {
  GRONDEL_RECORD(GrondelArtPaletteRecipe)
  std::vector<int> skinColorsMapping;
  std::vector<int> hairColorsMapping;
  std::vector<int> pantsColorsMapping;
  std::vector<int> weaponColorsMapping;
  std::vector<int> jewelryColorsMapping;
  std::vector<BloodMarkRecipe> bloodMarks;
};

/// The hero's default palette with the mapping of his recolourable parts and his blood marks.
class GrondelArtPalette {
 public:
  /// Loads and checks the palette file of data/: every mapping has its part's colour count and points at
  /// named entries that no other part owns; every mark stains a named entry.
  static GrondelArtPalette Load(const std::string& relativePath);
  static GrondelArtPalette FromRecipe(const GrondelArtPaletteRecipe& recipe, const std::string& file);

  const Palette& Colors() const { return palette_; }
  Palette& Colors() { return palette_; }
  const std::vector<int>& Mapping(LookPart part) const { return mappings_[static_cast<size_t>(part)]; }

  /// Writes a part's colours, in the order of its customization, into the entries it owns.
  void SetColors(LookPart part, std::span<const Color> colors);
  std::vector<Color> GetColors(LookPart part) const;
  /// The palette as it looks after that many kills: each mark blends from the colour it has now towards
  /// its own, one step a kill, from its minimum kill count on.
  Palette Bloodied(int kills) const;

 private:
  Palette palette_;
  std::array<std::vector<int>, LOOK_PART_COUNT> mappings_;
  std::vector<BloodMarkRecipe> bloodMarks_;
};

}  // namespace grondel::art
