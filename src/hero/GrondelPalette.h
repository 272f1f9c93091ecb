#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/Customization.h"

namespace grondel {

class Material;
class SpriteRenderer;
class Texture;

/// The hero's own palette. His sprites hold palette entry numbers and are drawn through the palette
/// sprite shader, which reads "_PaletteTex"; this component gives his sprite renderer a copy of the
/// designer's material and palette, so that the colour customizations and the blood marks of his kills
/// rewrite a few entries of his copy only.
///
/// The palette has 64 entries in 8 rows of 8 texels: entry i is the texel at column i mod 8 and row
/// 7 − i div 8 counted from the bottom, so entries 0 to 7 are the top row. Each write operation uploads
/// the copy once, after all its entries are written.
class GrondelPalette : public Component {
  GRONDEL_COMPONENT(GrondelPalette)
 public:
  /// A palette entry that the kills stain, deepening by one step a kill.
  struct BloodMark {
    static constexpr const char* TYPE_NAME = "GrondelPalette.BloodMark";
    static void Describe(TypeBuilder<BloodMark>& t);
    int colorIndex = 0;
    /// Kill count at which the mark starts to show.
    int minimumKills = 1;
    /// Further kills over which it deepens.
    int levels = 5;
    float minBlend = 0.0f;
    float maxBlend = 1.0f;
    Color color = Color::Red();
    /// The entry's colour before staining; captured by SetupBloodMarks.
    Color defaultColor = Color::White();
  };

  static constexpr int ENTRIES = 64;
  static constexpr int ROW = 8;

  /// The hero's sprite material; a copy of it is drawn (the sprite renderer's own when unset).
  Material* material = nullptr;
  /// The designer's palette with the default colours; never changed.
  Texture* palette = nullptr;
  /// Palette entries of each customization type, in the order of the customization's colours.
  std::vector<int> skinColorsMapping = std::vector<int>(5, 0);
  std::vector<int> hairColorsMapping = std::vector<int>(1, 0);
  std::vector<int> pantsColorsMapping = std::vector<int>(5, 0);
  std::vector<int> weaponColorsMapping = std::vector<int>(3, 0);
  std::vector<int> jewelryColorsMapping = std::vector<int>(1, 0);
  std::vector<BloodMark> bloodMarks;

  void OnCreate() override;

  /// Writes the customization's colours into its type's entries; a null customization changes nothing.
  void SetColors(const Customization* customization);
  /// Fills the customization's colours from its type's entries of the live palette.
  void GetColors(Customization& customization) const;
  /// Puts the designer's colours back into the type's entries.
  void SetDefaultColors(CustomizationType type);
  /// The type's mapping; null for a value outside the five types.
  const std::vector<int>* GetColorsMapping(CustomizationType type) const;
  /// An entry of the live palette (written without upload) and of the designer's palette.
  void SetPaletteColor(int index, Color color);
  Color GetPaletteColor(int index) const;
  Color GetDefaultPaletteColor(int index) const;
  /// Restarts the kill count and captures the marked entries' colours as they are now.
  void SetupBloodMarks();
  /// Counts a kill and deepens the marks in reach of the count; uploads only when one changed.
  void IncreaseBloodMarksIntensity();

  int BloodMarksIntensity() const { return bloodMarksIntensity; }
  /// The copy that is drawn; null when the component has no palette.
  const Texture* PaletteInstance() const { return paletteInstance.get(); }

 private:
  Ref<SpriteRenderer> sr;
  std::shared_ptr<Texture> paletteInstance;
  int bloodMarksIntensity = 0;
};

}  // namespace grondel
