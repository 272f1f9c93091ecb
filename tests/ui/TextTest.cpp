#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "render/HeadlessFrame.h"

namespace grondel {
namespace {

using testing::HeadlessFrame;

/// Lays a text out in a 200 × 100 rectangle at scale 1.
struct Laid {
  explicit Laid(const std::string& s, Text::Alignment a = Text::Alignment::UpperLeft, bool wrap = true) {
    text.text = s;
    text.fontSize = 20;
    text.alignment = a;
    text.wrap = wrap;
    pieces = text.Layout(200, 100, 1.0f);
  }
  Text text;
  std::vector<Text::Piece> pieces;
};

TEST(UiText, FontsAreFound) { EXPECT_FALSE(Fonts::RegularPath().empty()) << "install fonts-dejavu-core"; }

TEST(UiText, SizesBoldLinesAndAlignmentShapeTheLayout) {
  Laid plain("Grondel");
  Laid bold("<b>Grondel</b>");
  Laid big("<size=40>Grondel</size>");
  ASSERT_EQ(plain.pieces.size(), 1u);
  EXPECT_EQ(bold.pieces[0].pixelSize, 20);
  EXPECT_TRUE(bold.pieces[0].bold);
  EXPECT_GT(bold.pieces[0].width, plain.pieces[0].width);
  EXPECT_EQ(big.pieces[0].pixelSize, 40);
  EXPECT_GT(big.pieces[0].width, plain.pieces[0].width * 3 / 2);

  Laid lines("one\ntwo\nthree");
  ASSERT_EQ(lines.pieces.size(), 3u);
  EXPECT_EQ(lines.pieces[1].line, 1);
  EXPECT_GT(lines.pieces[1].y, lines.pieces[0].y);
  EXPECT_GT(lines.pieces[2].y, lines.pieces[1].y);

  const struct {
    Text::Alignment a;
    bool left, centreX, right, top, centreY, bottom;
  } cases[] = {
      {Text::Alignment::UpperLeft, true, false, false, true, false, false},
      {Text::Alignment::MiddleCenter, false, true, false, false, true, false},
      {Text::Alignment::LowerRight, false, false, true, false, false, true},
  };
  for (const auto& c : cases) {
    Laid l("Hi", c.a);
    const Text::Piece& p = l.pieces[0];
    SCOPED_TRACE(static_cast<int>(c.a));
    EXPECT_EQ(p.x == 0, c.left);
    EXPECT_EQ(std::abs(p.x + p.width * 0.5f - 100) <= 1, c.centreX);
    EXPECT_EQ(std::abs(p.x + p.width - 200) <= 1, c.right);
    EXPECT_EQ(p.y <= 1, c.top);
    EXPECT_EQ(p.y > 20 && p.y < 60, c.centreY);
    EXPECT_EQ(p.y > 60, c.bottom);
  }
}

TEST(UiText, LongLinesWrapAtSpacesInsideTheRectangle) {
  Laid wrapped("the quick brown fox jumps over the lazy dog again and again");
  ASSERT_GT(wrapped.pieces.size(), 1u);
  for (const auto& p : wrapped.pieces) {
    EXPECT_LE(p.x + p.width, 200) << p.text;
    EXPECT_NE(p.text.front(), ' ') << "a wrapped line starts with a space";
  }
  Laid overflow("the quick brown fox jumps over the lazy dog again and again", Text::Alignment::UpperLeft, false);
  ASSERT_EQ(overflow.pieces.size(), 1u);
  EXPECT_GT(overflow.pieces[0].width, 200);
}

TEST(UiText, TextIsDrawnInItsColourInsideItsRectangle) {
  HeadlessFrame f(200, 100);
  Entity* canvasEntity = f.engine->CreateEntity("Canvas");
  canvasEntity->AddComponent<Canvas>()->referenceResolution = {200, 100};
  Entity* e = f.engine->CreateEntity("Label", canvasEntity);
  auto* rect = e->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
  rect->anchoredPosition = {10, 50};
  rect->sizeDelta = {100, 40};
  auto* text = e->AddComponent<Text>();
  text->text = "<b>HHHH</b>";
  text->fontSize = 30;
  text->color = {1, 0.5f, 0, 1};
  f.Draw();
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color32 c = f.At(x, y);
      if (c.r < 128) continue;
      EXPECT_NEAR(c.g, c.r / 2, 8) << "orange, not white";
      EXPECT_LT(c.b, 8);
      (x >= 10 && x < 110 && y >= 50 && y < 90 ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);

  // A change of text is drawn in the next frame.
  text->SetText("");
  f.Draw();
  EXPECT_EQ(f.At(20, 70).r, 0);
}

}  // namespace
}  // namespace grondel
