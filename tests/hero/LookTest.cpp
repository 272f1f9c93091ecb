#include <gtest/gtest.h>

#include "world/FollowingColor.h"
#include "hero/GrondelPalette.h"
#include "hero/GrondelFixture.h"
#include "platform/core/Entity.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel::testing {
namespace {

class LookTest : public GrondelTest {
 protected:
  void SetUp() override {
    GrondelTest::SetUp();
    MakeSeatedHero();
    palette = hero->GetPalette();
  }
  uint32_t Uploads() const { return palette->PaletteInstance()->Version(); }
  Color Entry(int index) const { return palette->GetPaletteColor(index); }

  GrondelPalette* palette = nullptr;
};

// A customization rewrites exactly its own entries: hair has one.
TEST_F(LookTest, AHairCustomizationRewritesExactlyOneEntry) {
  const std::vector<Color32> before = palette->PaletteInstance()->Pixels();
  Customization hair(CustomizationType::Hair);
  hair.colors = {Color{0.2f, 0.8f, 0.4f, 1.0f}};
  const uint32_t uploads = Uploads();
  palette->SetColors(&hair);
  EXPECT_EQ(Uploads(), uploads + 1);
  const std::vector<Color32>& after = palette->PaletteInstance()->Pixels();
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] == before[i] ? 0 : 1;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Color32::From(Entry(palette->hairColorsMapping[0])), Color32::From(hair.colors[0]));
  Customization read(CustomizationType::Hair);
  palette->GetColors(read);
  EXPECT_EQ(Color32::From(read.colors[0]), Color32::From(hair.colors[0]));
  // Back to the designer's colour (the seated hero wears the first hair of the catalogue, not that).
  palette->SetDefaultColors(CustomizationType::Hair);
  const int entry = palette->hairColorsMapping[0];
  EXPECT_EQ(Color32::From(Entry(entry)), Color32::From(palette->GetDefaultPaletteColor(entry)));
  palette->SetColors(nullptr);  // nothing
}

// Entry i is the texel at column i mod 8, row 7 − i div 8 from the bottom: entry 0 is the top-left.
TEST_F(LookTest, PaletteEntriesAreAddressedFromTheTopRow) {
  palette->SetPaletteColor(0, Color::Red());
  palette->SetPaletteColor(13, Color{0, 0, 1, 1});
  const Texture& t = *palette->PaletteInstance();
  EXPECT_EQ(t.GetPixel32(0, 7), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel32(5, 6), (Color32{0, 0, 255, 255}));
}

// The default marks deepen one step a kill up to the sixth and later kills change nothing, without an
// upload; a mark with minimumKills 3 and levels 0 turns fully at the third kill and then stays.
TEST_F(LookTest, BloodMarksDeepenWithKillsThenStay) {
  GrondelPalette::BloodMark plain;  // the defaults: from the first kill over five more, to full red
  plain.colorIndex = 40;
  GrondelPalette::BloodMark late;
  late.colorIndex = 41;
  late.minimumKills = 3;
  late.levels = 0;
  late.maxBlend = 0.5f;
  late.color = Color{0, 0, 1, 1};
  palette->bloodMarks = {plain, late};
  palette->SetPaletteColor(40, Color::White());
  palette->SetPaletteColor(41, Color::White());
  palette->SetupBloodMarks();
  std::vector<float> greens;
  for (int kill = 1; kill <= 8; ++kill) {
    const uint32_t uploads = Uploads();
    palette->IncreaseBloodMarksIntensity();
    greens.push_back(Entry(40).g);
    if (kill >= 7) { EXPECT_EQ(Uploads(), uploads) << kill; }
    if (kill < 3) { EXPECT_EQ(Color32::From(Entry(41)), Color32::From(Color::White())) << kill; }
    if (kill >= 3) { EXPECT_NEAR(Entry(41).r, 0.5f, 1.0f / 255.0f) << kill; }
  }
  // 1/6 of the way at the first kill, full red at the sixth.
  EXPECT_NEAR(greens[0], 1.0f - 1.0f / 6.0f, 1.0f / 255.0f);
  EXPECT_NEAR(greens[5], 0.0f, 1.0f / 255.0f);
  EXPECT_EQ(greens[6], greens[5]);
  for (size_t i = 1; i < 6; ++i) EXPECT_LT(greens[i], greens[i - 1]);
  EXPECT_EQ(palette->BloodMarksIntensity(), 8);
}

// A bubble shown over another that counts down keeps only its own countdown: the final-hit bubble (not
// self-hiding) stays until it is hidden, a self-hiding one its whole 1.5 s from its own start.
TEST_F(LookTest, BubblesShowSwitchAndHide) {
  using Type = GrondelDialog::DialogType;
  GrondelDialog& dialog = hero->dialog;
  Entity& bubble = *hero->GetEntity().FindChild("Bubble");
  EXPECT_FALSE(bubble.IsActiveSelf());
  struct Case {
    const char* name;
    void (GrondelDialog::*second)();
    Type type;
    int hiddenAfter;  // frames after the second bubble; 0: still shown after 200
  };
  for (const Case& c : {Case{"final hit over a missed hit", &GrondelDialog::FinalHit, Type::FinalHit, 0},
                        Case{"smash over a missed hit", &GrondelDialog::SmashHit, Type::SmashHit, 90},
                        Case{"missed hit over a missed hit", &GrondelDialog::MissedHit, Type::MissedHit, 90}}) {
    SCOPED_TRACE(c.name);
    dialog.MissedHit();
    EXPECT_TRUE(bubble.IsActiveSelf());
    EXPECT_TRUE(dialog.IsMissedHit());
    // The seated hero does not step his bubble: this test steps it, one frame's time at a time.
    for (int i = 0; i < 30; ++i) {
      dialog.FrameStep();
      Frames(1);
    }
    (dialog.*c.second)();
    EXPECT_EQ(dialog.CurrentDialogType(), c.type);
    int steps = 0;
    for (; steps < 200 && bubble.IsActiveSelf(); ++steps) {
      dialog.FrameStep();
      Frames(1);
    }
    if (c.hiddenAfter == 0) {
      EXPECT_TRUE(bubble.IsActiveSelf());
      EXPECT_EQ(dialog.CurrentDialogType(), c.type);
    } else {
      EXPECT_NEAR(steps, c.hiddenAfter, 1);
      EXPECT_EQ(dialog.CurrentDialogType(), Type::None);
    }
    dialog.Hide();
  }

  Sprite* only = dialog.trapDialog[1];
  const std::vector<Sprite*> one = {only};
  dialog.ShowDialog(GrondelDialog::DialogType::Trap, one, false);
  auto* sr = bubble.GetComponent<SpriteRenderer>();
  for (int i = 0; i < 40; ++i) {
    dialog.FrameStep();
    Frames(1);
    EXPECT_EQ(sr->sprite, only);
  }
  EXPECT_TRUE(bubble.IsActiveSelf());
  dialog.ShowDialog(GrondelDialog::DialogType::SmashHit, {}, true);
  EXPECT_FALSE(bubble.IsActiveSelf());
}

// The tint eases from the colour it has reached, not from where it started, and reports a change at
// every step until it lands on the target, also when the target is the colour it already has.
TEST(FollowingColor, EasesFromTheCurrentColourAndLandsOnTheTarget) {
  FollowingColor c;
  EXPECT_FALSE(c.FrameStep(0.1f));
  c.SetColor(Color{0, 0, 0, 1}, 1.0f);
  ASSERT_TRUE(c.FrameStep(0.5f));
  EXPECT_FLOAT_EQ(c.GetColor().r, 0.5f);
  ASSERT_TRUE(c.FrameStep(0.25f));
  // Three quarters of the way from what was left: 0.5 × (1 − 0.75).
  EXPECT_FLOAT_EQ(c.GetColor().r, 0.125f);
  ASSERT_TRUE(c.FrameStep(0.25f));
  EXPECT_FLOAT_EQ(c.GetColor().r, 0.0f);
  EXPECT_FALSE(c.updating);
  EXPECT_FALSE(c.FrameStep(0.1f));

  c.SetColor(c.GetColor(), 0.5f);
  int changes = 0;
  while (c.FrameStep(0.1f)) ++changes;
  EXPECT_EQ(changes, 5);
  c.SetInitialColor(Color::White());
  EXPECT_EQ(c.GetColor(), Color::White());
  c.SetColor(Color::Red(), 0.0f);
  EXPECT_TRUE(c.FrameStep(0.0f));
  EXPECT_TRUE(c.updating);  // no time has passed
  EXPECT_TRUE(c.FrameStep(0.01f));
  EXPECT_EQ(c.GetColor(), Color::Red());
}

// SetGrondelColor tints his sprite over the given time.
TEST_F(LookTest, TheHeroTintEasesOnHisSprite) {
  hero->SetGrondelColor(Color::Red(), 0.5f);
  Frames(40);
  EXPECT_EQ(hero->GetEntity().GetComponent<SpriteRenderer>()->color, Color::Red());
}

}  // namespace
}  // namespace grondel::testing
