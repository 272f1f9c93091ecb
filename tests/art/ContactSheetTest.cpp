#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

#include "art/ArtTestSupport.h"
#include "content/art/ContactSheet.h"
#include "content/art/RecipeFile.h"
#include "platform/files/ImageFile.h"
#include "platform/render/Texture.h"

namespace grondel::art {
namespace {

std::filesystem::path TempFile(const char* name) {
  return std::filesystem::temp_directory_path() / ("grondel-art-" + std::to_string(::getpid()) + "-" + name);
}

// The sheet is written as a PNG that reads back pixel for pixel; a file that cannot be written is
// reported and leaves nothing behind.
TEST(ContactSheet, IsWrittenWholeOrNotAtAll) {
  const ArtSet& art = testing::GeneratedArt();
  SheetRecipe recipe = LoadRecipe<SheetRecipe>(ContactSheet::RECIPE_FILE);
  recipe.scale = 1;
  const RgbaImage sheet = ContactSheet::Compose(art, recipe);
  ASSERT_GT(sheet.width, 100);
  ASSERT_GT(sheet.height, 1000);
  const std::filesystem::path path = TempFile("sheet.png");
  ASSERT_TRUE(WritePng(path.string(), sheet.width, sheet.height, sheet.pixels));
  const auto back = Texture::Load(path.string());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Width(), sheet.width);
  ASSERT_EQ(back->Height(), sheet.height);
  for (int y = 0; y < sheet.height; y += 7) {
    for (int x = 0; x < sheet.width; x += 5) {
      const uint8_t* p = &sheet.pixels[(static_cast<size_t>(y) * sheet.width + x) * 4];
      ASSERT_EQ(back->GetPixel32(x, sheet.height - 1 - y), (Color32{p[0], p[1], p[2], p[3]})) << x << ", " << y;
    }
  }
  std::filesystem::remove(path);

  const std::filesystem::path nowhere = TempFile("no-such-dir") / "sheet.png";
  EXPECT_FALSE(WritePng(nowhere.string(), sheet.width, sheet.height, sheet.pixels));
  EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
  EXPECT_FALSE(WritePng(path.string(), 3, 3, sheet.pixels)) << "a size that does not match the pixels";
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Every hero clip is on the sheet once per look: the default one, each look of the sheet's recipe and the
// bloodied palette; a look less is a row less for every clip.
TEST(ContactSheet, ShowsEveryHeroClipInEachLookAndBloodied) {
  const ArtSet& art = testing::GeneratedArt();
  const SheetRecipe recipe = LoadRecipe<SheetRecipe>(ContactSheet::RECIPE_FILE);
  ASSERT_GE(recipe.looks.size(), 2u) << "two customizations besides the default";
  ASSERT_GT(recipe.bloodKills, 0);
  SheetRecipe plain = recipe;
  plain.scale = 1;
  const RgbaImage withLooks = ContactSheet::Compose(art, plain);
  SheetRecipe fewer = plain;
  fewer.looks.pop_back();
  const RgbaImage withOneLookLess = ContactSheet::Compose(art, fewer);
  int heroClips = 0;
  for (const ClipArt& c : art.clips) heroClips += c.name.rfind("Grondel/", 0) == 0;
  EXPECT_GE(heroClips, 19);
  EXPECT_LT(withOneLookLess.height, withLooks.height - heroClips * 20);
}

}  // namespace
}  // namespace grondel::art
