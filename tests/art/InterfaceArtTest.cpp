/*
 * Checks the generated interface sprites and the errors raised for a spoiled interface recipe. The
 * first test looks sprites up by name in the shared generated set and inspects their sizes and
 * palette indices texel by texel. The second fills a set of its own with just the master palette,
 * then loads the recipe afresh for each case, breaks one field and expects Generate to throw a
 * DataError that tells the place.
 */
#include <gtest/gtest.h>

#include <string>

#include "art/ArtTestSupport.h"
#include "content/art/InterfaceArt.h"
#include "content/art/Palette.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {
namespace {

/// The menu's pieces are drawn at the size they are shown on the world-space menu (one texel per world
/// unit), each with its outline, and a switch's two states differ.
TEST(InterfaceArt, PiecesHaveTheirShownSizesOutlinesAndTwoStatesPerSwitch) {
  const ArtSet& set = testing::GeneratedArt();
  const int outline = set.master.Find("outline");
  struct Case {
    const char* name;
    int width, height;
  } cases[] = {{"UI/Button/Play", 46, 15}, {"UI/Button/Skills", 40, 12}, {"UI/Switch/Sound/On", 11, 11},
               {"UI/Icon/Coin", 7, 7},     {"UI/Splash", 120, 60},       {"UI/Bar/Fill", 78, 4}};
  for (const Case& c : cases) {
    const SpriteArt* s = set.FindSprite(c.name);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->image.Width(), c.width) << c.name;
    EXPECT_EQ(s->image.Height(), c.height) << c.name;
  }
  const IndexedImage& play = set.FindSprite("UI/Button/Play")->image;
  // Row 7 is the middle of the button's 15 rows, clear of the cut corners, so column 0 there must
  // hold the outline's palette index.
  EXPECT_EQ(play.At(0, 7), outline) << "outlined on the left";
  EXPECT_EQ(play.At(0, 0), IndexedImage::TRANSPARENT) << "cut corners";
  const IndexedImage& on = set.FindSprite("UI/Switch/Music/On")->image;
  const IndexedImage& off = set.FindSprite("UI/Switch/Music/Off")->image;
  int different = 0;
  // The bounds come from the on state, so the off state must be at least as large. Each texel that
  // differs adds 1 to the count.
  for (int y = 0; y < on.Height(); ++y) {
    for (int x = 0; x < on.Width(); ++x) different += on.At(x, y) != off.At(x, y);
  }
  EXPECT_GE(different, 8) << "the off switch is struck through";
}

TEST(InterfaceArt, ABrokenRecipeNamesTheFileAndThePlace) {
  ArtSet set;
  set.master = Palette::Load("art/master_palette.json");
  struct Case {
    const char* what;
    void (*spoil)(InterfaceFile&);
    const char* place;
  } cases[] = {
      {"unknown icon", [](InterfaceFile& f) { f.switches[0].icon = "Trumpet"; }, "/switches/0/icon"},
      {"unknown entry", [](InterfaceFile& f) { f.legend[0].entry = "mauve"; }, "/legend/0/entry"},
      {"no such ramp", [](InterfaceFile& f) { f.plaques[0].ramp = "plaid"; }, "/plaques/0/ramp"},
      {"tiny plaque", [](InterfaceFile& f) { f.plaques[1].width = 3; }, "/plaques/1"},
      {"empty sky", [](InterfaceFile& f) { f.splash.sky.clear(); }, "/splash/sky"},
  };
  for (const Case& c : cases) {
    InterfaceFile recipe = LoadRecipe<InterfaceFile>(InterfaceArt::FILE);
    c.spoil(recipe);
    try {
      InterfaceArt::Generate(set, recipe, "interface.json");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DataError& e) {
      // The message must hold the name handed to Generate followed by the place, as in
      // "interface.json at /switches/0/icon". A longer path that begins with the place matches
      // too.
      EXPECT_NE(std::string(e.what()).find(std::string("interface.json at ") + c.place), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace grondel::art
