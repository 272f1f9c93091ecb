#include "content/art/GrondelArtPalette.h"

#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

void BloodMarkRecipe::Describe(TypeBuilder<BloodMarkRecipe>& t) {
  t.Field("colorIndex", &BloodMarkRecipe::colorIndex)
      .Field("minimumKills", &BloodMarkRecipe::minimumKills, 0, 1000000)
      .Field("levels", &BloodMarkRecipe::levels, 1, 256)
      .Field("minBlend", &BloodMarkRecipe::minBlend)
      .Field("maxBlend", &BloodMarkRecipe::maxBlend)
      .Field("color", &BloodMarkRecipe::color);
}

void GrondelArtPaletteRecipe::Describe(TypeBuilder<GrondelArtPaletteRecipe>& t) {
  t.Base<PaletteRecipe>();
  t.Field("skinColorsMapping", &GrondelArtPaletteRecipe::skinColorsMapping)
      .Field("hairColorsMapping", &GrondelArtPaletteRecipe::hairColorsMapping)
      .Field("pantsColorsMapping", &GrondelArtPaletteRecipe::pantsColorsMapping)
      .Field("weaponColorsMapping", &GrondelArtPaletteRecipe::weaponColorsMapping)
      .Field("jewelryColorsMapping", &GrondelArtPaletteRecipe::jewelryColorsMapping)
      .Field("bloodMarks", &GrondelArtPaletteRecipe::bloodMarks);
}

GrondelArtPalette GrondelArtPalette::Load(const std::string& relativePath) {
  return FromRecipe(LoadRecipe<GrondelArtPaletteRecipe>(relativePath), DataPath(relativePath));
}

GrondelArtPalette GrondelArtPalette::FromRecipe(const GrondelArtPaletteRecipe& recipe, const std::string& file) {
  GrondelArtPalette hp;
  hp.palette_ = Palette::FromRecipe(recipe, file);
  const std::array<const std::vector<int>*, LOOK_PART_COUNT> given = {
      &recipe.skinColorsMapping, &recipe.hairColorsMapping, &recipe.pantsColorsMapping, &recipe.weaponColorsMapping,
      &recipe.jewelryColorsMapping};
  static constexpr std::array<const char*, LOOK_PART_COUNT> FIELDS = {
      "skinColorsMapping", "hairColorsMapping", "pantsColorsMapping", "weaponColorsMapping", "jewelryColorsMapping"};
  std::array<int, Palette::SIZE> owner;
  owner.fill(-1);
  for (int part = 0; part < LOOK_PART_COUNT; ++part) {
    const std::vector<int>& mapping = *given[static_cast<size_t>(part)];
    const std::string where = std::string("/") + FIELDS[static_cast<size_t>(part)];
    const int count = LOOK_PART_COLOR_COUNTS[static_cast<size_t>(part)];
    if (static_cast<int>(mapping.size()) != count) {
      throw DataError(file, where, "expected " + std::to_string(count) + " palette entries, got " + std::to_string(mapping.size()));
    }
    for (size_t i = 0; i < mapping.size(); ++i) {
      const int index = mapping[i];
      const std::string at = where + "/" + std::to_string(i);
      if (!Palette::IsEntry(index) || index == 0 || hp.palette_.NameOf(index).empty()) {
        throw DataError(file, at, "entry " + std::to_string(index) + " is not a named entry of the palette");
      }
      if (owner[static_cast<size_t>(index)] >= 0) {
        throw DataError(file, at, "entry " + std::to_string(index) + " is mapped twice");
      }
      owner[static_cast<size_t>(index)] = part;
    }
    hp.mappings_[static_cast<size_t>(part)] = mapping;
  }
  for (size_t i = 0; i < recipe.bloodMarks.size(); ++i) {
    const BloodMarkRecipe& m = recipe.bloodMarks[i];
    const std::string where = "/bloodMarks/" + std::to_string(i);
    if (!Palette::IsEntry(m.colorIndex) || m.colorIndex == 0 || hp.palette_.NameOf(m.colorIndex).empty()) {
      throw DataError(file, where + "/colorIndex", "entry " + std::to_string(m.colorIndex) + " is not a named entry of the palette");
    }
    if (m.levels < 0) throw DataError(file, where + "/levels", "levels cannot be negative");
  }
  hp.bloodMarks_ = recipe.bloodMarks;
  return hp;
}

void GrondelArtPalette::SetColors(LookPart part, std::span<const Color> colors) {
  const std::vector<int>& mapping = Mapping(part);
  for (size_t i = 0; i < colors.size() && i < mapping.size(); ++i) palette_.Set(mapping[i], colors[i]);
}

std::vector<Color> GrondelArtPalette::GetColors(LookPart part) const {
  std::vector<Color> out;
  for (const int index : Mapping(part)) out.push_back(palette_.At(index));
  return out;
}

Palette GrondelArtPalette::Bloodied(int kills) const {
  Palette out = palette_;
  for (int kill = 1; kill <= kills; ++kill) {
    for (const BloodMarkRecipe& m : bloodMarks_) {
      const int d = kill - m.minimumKills;
      if (d < 0 || d > m.levels) continue;
      const float t = static_cast<float>(d + 1) / static_cast<float>(m.levels + 1);
      const float blend = math::Clamp01(m.minBlend + (m.maxBlend - m.minBlend) * t);
      const Color from = palette_.At(m.colorIndex);
      out.Set(m.colorIndex, from + (m.color - from) * blend);
    }
  }
  return out;
}

}  // namespace grondel::art
