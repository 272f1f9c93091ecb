#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/Ramp.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grondel::art {

/// One named colour of a palette recipe.
struct PaletteEntryRecipe {
  GRONDEL_RECORD(PaletteEntryRecipe)
  int index = 0;
  std::string name;
  Color color;
};

/// A material's shades, lightest first, by entry name.
struct RampRecipe {
  GRONDEL_RECORD(RampRecipe)
  std::string name;
  std::vector<std::string> entries;
};

/// A palette file of data/art: its entries and ramps.
struct PaletteRecipe {
  GRONDEL_RECORD(PaletteRecipe)
  std::vector<PaletteEntryRecipe> entries;
  std::vector<RampRecipe> ramps;
};

/// Sixty-four colours in an 8 x 8 texture. Entry 0 is transparent; sprites hold entry numbers, and the
/// palette sprite shader looks each one up, so rewriting an entry recolours every pixel that uses it.
class Palette {
 public:
  static constexpr int COLUMNS = 8;
  static constexpr int ROWS = 8;
  static constexpr int SIZE = COLUMNS * ROWS;

  /// Where an entry sits in the texture: column index mod 8, row 7 - index div 8 counted from the bottom,
  /// so entries 0 to 7 are the top row, left to right.
  struct Texel {
    int x = 0;
    int yFromBottom = 0;
    int YFromTop() const { return ROWS - 1 - yFromBottom; }
    bool operator==(const Texel&) const = default;
  };
  static Texel EntryTexel(int index) { return {index % COLUMNS, ROWS - 1 - index / COLUMNS}; }
  static int TexelEntry(int x, int yFromBottom) { return (ROWS - 1 - yFromBottom) * COLUMNS + x; }

  Palette();
  /// Builds the palette of a recipe; `file` names it in errors (DataError with the JSON pointer).
  static Palette FromRecipe(const PaletteRecipe& recipe, const std::string& file);
  /// Loads a palette file of data/.
  static Palette Load(const std::string& relativePath);

  Color At(int index) const { return IsEntry(index) ? colors_[static_cast<size_t>(index)] : Color::Clear(); }
  void Set(int index, Color color) {
    if (IsEntry(index)) colors_[static_cast<size_t>(index)] = color;
  }
  static bool IsEntry(int index) { return index >= 0 && index < SIZE; }

  /// The entry of a name, or -1.
  int Find(std::string_view name) const;
  const std::string& NameOf(int index) const;
  /// A ramp by name; empty when the palette has none of that name.
  const Ramp& GetRamp(std::string_view name) const;
  bool HasRamp(std::string_view name) const;

  /// A colour as bytes, rounded.
  static std::array<uint8_t, 4> ToBytes(Color c);

 private:
  std::array<Color, SIZE> colors_;
  std::array<std::string, SIZE> names_;
  std::vector<std::pair<std::string, Ramp>> ramps_;
};

}  // namespace grondel::art
