#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "art/ArtTestSupport.h"
#include "content/art/ArtLibrary.h"
#include "content/art/AtlasPacker.h"
#include "content/art/BubbleArt.h"
#include "content/art/ContactSheet.h"
#include "content/art/GrondelArt.h"
#include "content/art/RecipeFile.h"
#include "content/art/Rig.h"
#include "platform/data/DataError.h"

namespace grondel::art {
namespace {

// The same recipes make the same pixels, byte for byte, and the same clips.
TEST(ArtGeneration, IsDeterministic) {
  const ArtSet& first = testing::GeneratedArt();
  const ArtSet second = ArtLibrary::Generate();
  ASSERT_EQ(first.sprites.size(), second.sprites.size());
  for (size_t i = 0; i < first.sprites.size(); ++i) {
    EXPECT_EQ(first.sprites[i].name, second.sprites[i].name);
    EXPECT_EQ(first.sprites[i].image, second.sprites[i].image) << first.sprites[i].name;
    EXPECT_EQ(first.sprites[i].pivot, second.sprites[i].pivot) << first.sprites[i].name;
  }
  ASSERT_EQ(first.clips.size(), second.clips.size());
  for (size_t i = 0; i < first.clips.size(); ++i) {
    EXPECT_EQ(first.clips[i].frames, second.clips[i].frames) << first.clips[i].name;
    EXPECT_EQ(first.clips[i].events, second.clips[i].events) << first.clips[i].name;
  }
  const SheetRecipe sheet = LoadRecipe<SheetRecipe>(ContactSheet::RECIPE_FILE);
  EXPECT_EQ(ContactSheet::Compose(first, sheet).pixels, ContactSheet::Compose(second, sheet).pixels);
}

// The hero is drawn at the game's scale: one texel a world unit, 24 to 32 units tall standing, and
// every frame of every clip stands on the same pivot at his feet.
TEST(ArtGeneration, TheHeroStandsTwentyFourToThirtyTwoUnitsTall) {
  const ArtSet& art = testing::GeneratedArt();
  const ClipArt* idle = art.FindClip("Grondel/Idle");
  ASSERT_NE(idle, nullptr);
  for (const std::string& frame : idle->frames) {
    const SpriteArt* s = art.FindSprite(frame);
    ASSERT_NE(s, nullptr);
    // The head's top (the sword may reach higher) lies between 24 and 32 texels above the feet.
    int top = s->image.Height();
    for (int y = 0; y < s->image.Height() && top == s->image.Height(); ++y) {
      for (int x = 0; x < s->image.Width(); ++x) {
        const uint8_t e = s->image.At(x, y);
        if (e == art.grondelPalette.Mapping(LookPart::Hair)[0]) {
          top = y;
          break;
        }
      }
    }
    const float height = s->pivot.y - static_cast<float>(top);
    EXPECT_GE(height, 24.0f) << frame;
    EXPECT_LE(height, 32.0f) << frame;
    EXPECT_NEAR(s->pivot.y, static_cast<float>(s->image.Height()), 2.0f) << frame << ": the feet are at the bottom";
  }
  for (const ClipArt& clip : art.clips) {
    EXPECT_FALSE(clip.frames.empty()) << clip.name;
    for (const std::string& frame : clip.frames) {
      if (!frame.empty()) { EXPECT_NE(art.FindSprite(frame), nullptr) << clip.name << " shows a missing sprite " << frame; }
    }
  }
}

// On the ground nothing of him, the sword least of all, sinks below the soles: a blade swung low or a
// roll that tumbles through the floor would cut into the ground tiles he stands on.
TEST(ArtGeneration, NothingSinksBelowTheGroundInTheGroundClips) {
  const ArtSet& art = testing::GeneratedArt();
  for (const char* name : {"Grondel/Idle", "Grondel/Run", "Grondel/Walk", "Grondel/Roll", "Grondel/Attack1", "Grondel/Attack2",
                           "Grondel/Attack3", "Grondel/Attack4", "Grondel/GameOver", "Grondel/AfterGameOver", "Grondel/End"}) {
    const ClipArt* clip = art.FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    std::set<std::string> seen;
    for (const std::string& frame : clip->frames) {
      if (!seen.insert(frame).second) continue;
      const SpriteArt* s = art.FindSprite(frame);
      ASSERT_NE(s, nullptr) << frame;
      // The pivot is the ground point; only the soles' outline row may lie under it.
      EXPECT_LE(static_cast<float>(s->image.Height()) - s->pivot.y, 1.0f) << frame << " reaches below the ground";
    }
  }
}

// Broken recipes are reported with the file and the place of the fault, never half-made.
// The ground's pictures as a player sees them side by side: the boundary stone stands on the ground
// (under the ground line the end tile is its environment's plain tile, but for the one row the stone is
// sunk into the grass), and the far edge of a pit closes the foot of its cliff where the spikes stand,
// so that the pit's second row of spikes, set three columns to the right, never shows past the pit.
TEST(ArtGeneration, TheBoundaryStoneStandsOnTheGroundAndThePitsEdgesHideTheirInnerSpikes) {
  const ArtSet& art = testing::GeneratedArt();
  int environments = 0;
  for (const SpriteArt& end : art.sprites) {
    const std::string name = end.name;
    if (name.rfind("World/", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, "/End") != 0) continue;
    const std::string env = name.substr(0, name.size() - 3);
    SCOPED_TRACE(env);
    ++environments;
    const SpriteArt* ground = art.FindSprite(env + "Ground0");
    const SpriteArt* trapEnd = art.FindSprite(env + "TrapEnd");
    ASSERT_TRUE(ground && trapEnd);
    const int rise = static_cast<int>(end.pivot.y);
    EXPECT_GT(rise, 4) << "the stone stands above the ground line";
    ASSERT_EQ(end.image.Height(), ground->image.Height() + rise);
    int differing = 0;
    for (int y = 1; y < ground->image.Height(); ++y) {
      for (int x = 0; x < ground->image.Width(); ++x) differing += end.image.At(x, y + rise) != ground->image.At(x, y);
    }
    EXPECT_EQ(differing, 0) << "pixels of the stone below the grass's top row";
    const IndexedImage& edge = trapEnd->image;
    for (int y = edge.Height() - 12; y < edge.Height(); ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_TRUE(edge.IsOpaque(x, y)) << x << ", " << y;
    }
  }
  EXPECT_GE(environments, 10);
}

TEST(ArtGeneration, BrokenRecipesNameTheirFault) {
  const Rig rig = Rig::Load(GrondelArt::RIG_FILE);
  const PoseBook poses = PoseBook::FromRecipes(rig, LoadRecipe<PosesFile>(GrondelArt::POSES_FILE).poses, "poses", "/poses");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* pointer;
    const char* reason;
  };
  const Case cases[] = {
      {"a clip key of no pose",
       [&] {
         ClipRecipe c;
         c.keys = {{"stand"}, {"noSuchPose"}};
         GrondelArt::Expand(c, poses, "clips", "/clips/3");
       },
       "/clips/3/keys/1/pose", "no pose \"noSuchPose\""},
      {"an event on a key the clip lacks",
       [&] {
         ClipRecipe c;
         c.keys = {{"stand"}};
         c.events = {{4, "OnHitAnimationFinished"}};
         GrondelArt::Expand(c, poses, "clips", "/clips/0");
       },
       "/clips/0/events/0/key", "no key 4"},
      {"a pose of a bone the rig lacks",
       [&] {
         PoseRecipe p;
         p.name = "odd";
         p.world.values = {{"tail2", 10.0f}};
         PoseBook::FromRecipes(rig, {p}, "poses", "/poses");
       },
       "/poses/0/world/tail2", "no bone"},
      {"a clip of a million frames",
       [&] {
         ClipRecipe c;
         c.keys = {{"stand"}, {"stand"}};
         c.keys[0].frames = 1000;
         c.keys[1].frames = 1000;
         GrondelArt::Expand(c, poses, "clips", "/clips/2");
       },
       "/clips/2/keys/1/frames", "at most 1000 frames"},
      {"a contact sheet scaled a millionfold",
       [&] {
         SheetRecipe r;
         ReadInto(ParseJson(R"({"scale": 1000000})", "sheet"), r, "sheet", false);
       },
       "/scale", "out of range"},
      {"a contact sheet a billion kills deep",
       [&] {
         SheetRecipe r;
         ReadInto(ParseJson(R"({"bloodKills": 1000000000})", "sheet"), r, "sheet", false);
       },
       "/bloodKills", "out of range"},
      {"a bone before its parent",
       [&] {
         RigRecipe r;
         r.bones = {{"arm", "body"}, {"body"}};
         Rig::FromRecipe(r, "rig");
       },
       "/bones/0/parent", "no bone \"body\" before"},
      {"a picture of a character the legend lacks",
       [&] {
         ArtSet set;
         set.master = Palette::Load(ArtLibrary::MASTER_PALETTE_FILE);
         BubblesFile b;
         b.pictures = {{"Dot", {"x"}}};
         BubbleArt::Generate(set, b, "bubbles");
       },
       "/pictures/0/rows/0", "no 'x'"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer) << c.what << ": " << e.what();
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Packed rectangles lie inside their pages, apart by the padding, and pack the same way twice.
TEST(AtlasPacker, PlacesEveryRectangleApartInsideItsPage) {
  std::vector<std::pair<int, int>> sizes;
  for (int i = 0; i < 300; ++i) sizes.emplace_back(5 + (i * 37) % 41, 7 + (i * 53) % 33);
  sizes.emplace_back(300, 20);  // wider than a page: a page of its own
  AtlasPacker packer(128, 1);
  const auto places = packer.Pack(sizes);
  ASSERT_EQ(places.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto [pw, ph] = packer.PageSizes()[static_cast<size_t>(places[i].page)];
    EXPECT_GE(places[i].x, 1);
    EXPECT_GE(places[i].y, 1);
    EXPECT_LE(places[i].x + sizes[i].first + 1, pw) << i;
    EXPECT_LE(places[i].y + sizes[i].second + 1, ph) << i;
    for (size_t k = 0; k < i; ++k) {
      if (places[k].page != places[i].page) continue;
      const bool apart = places[i].x >= places[k].x + sizes[k].first + 2 || places[k].x >= places[i].x + sizes[i].first + 2 ||
                         places[i].y >= places[k].y + sizes[k].second + 2 || places[k].y >= places[i].y + sizes[i].second + 2;
      EXPECT_TRUE(apart) << i << " touches " << k;
    }
  }
  AtlasPacker again(128, 1);
  const auto second = again.Pack(sizes);
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(places[i].page, second[i].page);
    EXPECT_EQ(places[i].x, second[i].x);
    EXPECT_EQ(places[i].y, second[i].y);
  }
}

}  // namespace
}  // namespace grondel::art
