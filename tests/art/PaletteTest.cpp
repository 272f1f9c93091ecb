#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "art/ArtTestSupport.h"
#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/GrondelArtPalette.h"
#include "platform/data/DataError.h"

namespace grondel::art {
namespace {

// Entry i of the 8 x 8 palette is the texel at column i mod 8, row 7 - i div 8 counted from the
// bottom: entries 0 to 7 make the top row.
TEST(Palette, EntryIndexAddressesItsTexel) {
  struct Case {
    int index, column, rowFromBottom;
  };
  // Entry 13 gives column 13 mod 8 = 5 and row 7 - 13 div 8 = 6. The other cases cover both ends
  // of the top and bottom rows and the step from entry 7 to entry 8.
  const Case cases[] = {{0, 0, 7}, {7, 7, 7}, {8, 0, 6}, {13, 5, 6}, {42, 2, 2}, {56, 0, 0}, {63, 7, 0}};
  Palette palette;
  // Red carries the entry number, so a texel that landed in the wrong place shows up by its
  // colour. The largest value is 63 * 4 = 252, which still fits a byte.
  for (const Case& c : cases) palette.Set(c.index, Color::FromBytes(static_cast<uint8_t>(c.index * 4), 10, 200));
  const auto texture = ArtAssets::MakePaletteTexture(palette);
  ASSERT_EQ(texture->Width(), 8);
  ASSERT_EQ(texture->Height(), 8);
  for (const Case& c : cases) {
    EXPECT_EQ(Palette::EntryTexel(c.index), (Palette::Texel{c.column, c.rowFromBottom})) << "entry " << c.index;
    EXPECT_EQ(Palette::TexelEntry(c.column, c.rowFromBottom), c.index);
    EXPECT_EQ(texture->GetPixel32(c.column, c.rowFromBottom), (Color32{static_cast<uint8_t>(c.index * 4), 10, 200, 255}))
        << "entry " << c.index;
  }
}

// Each customization type owns its mapped entries: writing its colours changes those and nothing else.
TEST(GrondelArtPalette, ARecolourOfEachCustomizationTypeChangesOnlyItsEntries) {
  const GrondelArtPalette& original = testing::GeneratedArt().grondelPalette;
  for (int part = 0; part < LOOK_PART_COUNT; ++part) {
    const LookPart look = static_cast<LookPart>(part);
    GrondelArtPalette recoloured = original;
    const std::vector<int>& mapping = original.Mapping(look);
    ASSERT_EQ(static_cast<int>(mapping.size()), LOOK_PART_COLOR_COUNTS[static_cast<size_t>(part)]);
    std::vector<Color> colors;
    for (size_t i = 0; i < mapping.size(); ++i) colors.push_back(Color::FromBytes(1, static_cast<uint8_t>(2 + i), 3));
    recoloured.SetColors(look, colors);
    const std::set<int> owned(mapping.begin(), mapping.end());
    for (int e = 0; e < Palette::SIZE; ++e) {
      const bool changed = !(recoloured.Colors().At(e) == original.Colors().At(e));
      EXPECT_EQ(changed, owned.count(e) == 1) << "part " << part << ", entry " << e;
    }
    EXPECT_EQ(recoloured.GetColors(look), colors);
  }
}

// The hero's sprites use every recolourable entry, so each customization shows on him.
TEST(GrondelArtPalette, EveryMappedEntryIsDrawnOnTheHero) {
  const ArtSet& art = testing::GeneratedArt();
  std::set<int> used;
  for (const SpriteArt& s : art.sprites) {
    if (s.kind != SpriteKind::Indexed) continue;
    for (const uint8_t e : s.image.Pixels()) used.insert(e);
  }
  for (int part = 0; part < LOOK_PART_COUNT; ++part) {
    for (const int e : art.grondelPalette.Mapping(static_cast<LookPart>(part))) {
      EXPECT_EQ(used.count(e), 1u) << "entry " << e << " of part " << part << " is never drawn";
    }
  }
}

// Blood marks deepen one step a kill from their minimum kill count and then stay.
TEST(GrondelArtPalette, BloodMarksDeepenStepByStepThenHold) {
  GrondelArtPaletteRecipe recipe;
  recipe.entries = {{1, "steel", Color::White()}, {2, "edge", Color::White()}};
  // Mappings are checked for their counts; give each part named entries of its own.
  for (int i = 3; i <= 17; ++i) recipe.entries.push_back({i, "e" + std::to_string(i), Color::Black()});
  recipe.skinColorsMapping = {3, 4, 5, 6, 7};
  recipe.hairColorsMapping = {8};
  recipe.pantsColorsMapping = {9, 10, 11, 12, 13};
  recipe.weaponColorsMapping = {14, 15, 16};
  recipe.jewelryColorsMapping = {17};
  BloodMarkRecipe soft;  // defaults: from the first kill over 5 more, blend 0..1, red
  soft.colorIndex = 1;
  BloodMarkRecipe sudden;
  sudden.colorIndex = 2;
  sudden.minimumKills = 3;
  sudden.levels = 0;
  sudden.maxBlend = 0.5f;
  recipe.bloodMarks = {soft, sudden};
  const GrondelArtPalette palette = GrondelArtPalette::FromRecipe(recipe, "test");
  struct Case {
    int kills;
    float steelGreen;  // white to red: green falls with the blend
    float edgeGreen;
  };
  const Case cases[] = {{0, 1.0f, 1.0f}, {1, 5.0f / 6.0f, 1.0f}, {2, 4.0f / 6.0f, 1.0f}, {3, 0.5f, 0.5f},
                        {6, 0.0f, 0.5f}, {7, 0.0f, 0.5f},        {12, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    const Palette p = palette.Bloodied(c.kills);
    EXPECT_NEAR(p.At(1).g, c.steelGreen, 1e-5f) << c.kills << " kills";
    EXPECT_NEAR(p.At(2).g, c.edgeGreen, 1e-5f) << c.kills << " kills";
    EXPECT_FLOAT_EQ(p.At(1).r, 1.0f);
  }
}

TEST(GrondelArtPalette, BrokenMappingsAreReportedWithTheirPlace) {
  struct Case {
    const char* what;
    std::function<void(GrondelArtPaletteRecipe&)> breakIt;
    const char* pointer;
  };
  const Case cases[] = {
      {"short skin", [](GrondelArtPaletteRecipe& r) { r.skinColorsMapping.pop_back(); }, "/skinColorsMapping"},
      {"unnamed entry", [](GrondelArtPaletteRecipe& r) { r.hairColorsMapping = {60}; }, "/hairColorsMapping/0"},
      {"shared entry", [](GrondelArtPaletteRecipe& r) { r.jewelryColorsMapping = {r.hairColorsMapping[0]}; }, "/jewelryColorsMapping/0"},
      {"mark off the palette", [](GrondelArtPaletteRecipe& r) { r.bloodMarks.push_back({}); r.bloodMarks.back().colorIndex = 64; },
       "/colorIndex"},
  };
  GrondelArtPaletteRecipe good;
  for (int i = 1; i <= 15; ++i) good.entries.push_back({i, "e" + std::to_string(i), Color::Black()});
  good.skinColorsMapping = {1, 2, 3, 4, 5};
  good.hairColorsMapping = {6};
  good.pantsColorsMapping = {7, 8, 9, 10, 11};
  good.weaponColorsMapping = {12, 13, 14};
  good.jewelryColorsMapping = {15};
  EXPECT_NO_THROW(GrondelArtPalette::FromRecipe(good, "hero_palette.json"));
  for (const Case& c : cases) {
    GrondelArtPaletteRecipe broken = good;
    c.breakIt(broken);
    try {
      GrondelArtPalette::FromRecipe(broken, "hero_palette.json");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.pointer), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace grondel::art
