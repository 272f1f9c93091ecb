#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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
    text.fontSize = 16;
    text.alignment = a;
    text.wrap = wrap;
    pieces = text.Layout(200, 100, 1.0f);
  }
  Text text;
  std::vector<Text::Piece> pieces;
};

TEST(UiText, ThePixelFaceIsFound) {
  EXPECT_NE(Fonts::RegularPath().find("DotGothic16"), std::string::npos) << "install fonts-dotgothic16";
  EXPECT_EQ(Fonts::PixelGrid(), 16);
}

TEST(UiText, EveryDotOfThePixelFaceIsASquareOfWholePixels) {
  // At each multiple of the grid, every run of lit pixels along a row or a column starts and ends on a dot
  // boundary, and the thinnest strokes are one dot: none runs into its neighbour (at 16 px the face
  // rasterised directly has strokes two pixels wide).
  for (const int px : {16, 32, 48}) {
    SCOPED_TRACE(px);
    const int dot = px / 16;
    SDL_Surface* s = Fonts::Render("Hm|", false, px);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->format->BytesPerPixel, 4);
    auto lit = [&](int x, int y) {
      const Uint32 p = static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
      EXPECT_TRUE(a == 0 || a == 255) << "a half-covered pixel";
      return a == 255;
    };
    int thinnest = 1 << 20, runs = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w;) {
        if (!lit(x, y)) { ++x; continue; }
        const int start = x;
        while (x < s->w && lit(x, y)) ++x;
        EXPECT_EQ(start % dot, 0) << "row " << y;
        EXPECT_EQ((x - start) % dot, 0) << "row " << y;
        thinnest = std::min(thinnest, x - start);
        ++runs;
      }
    }
    EXPECT_GT(runs, 10);
    EXPECT_EQ(thinnest, dot);
    EXPECT_EQ(s->w, Fonts::Width("Hm|", false, px));
    SDL_FreeSurface(s);
  }
}

TEST(UiText, ThePixelFaceIsDrawnAtWholeMultiplesOfItsGrid) {
  const struct {
    int asked, lower, drawn;
  } cases[] = {
      {16, 0, 16}, {24, 0, 16}, {25, 0, 32}, {32, 0, 32}, {40, 0, 32}, {41, 0, 48}, {53, 0, 48},
      {12, 0, 16},  // three quarters of a grid still gets whole dots
      {11, 0, 11},  // under that there is no whole dot to draw: its own size, unsmoothed
      {32, 1, 16}, {16, 1, 16}, {13, 1, 13},  // no multiple below one grid: its own size
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fonts::CrispSize(c.asked, c.lower), c.drawn) << c.asked << " px, " << c.lower << " lower";
  }
  // A size that rounds up and no longer fits its rectangle goes a grid lower; one that fits stays.
  Text fits, tight;
  fits.text = tight.text = "Obstacles";
  fits.fontSize = tight.fontSize = 26;
  fits.wrap = tight.wrap = false;
  EXPECT_EQ(fits.Layout(400, 60, 1.0f)[0].pixelSize, 32);
  EXPECT_EQ(tight.Layout(120, 60, 1.0f)[0].pixelSize, 16) << "9 glyphs of 16 px do not fit 120 px";
}

TEST(UiText, SizesBoldLinesAndAlignmentShapeTheLayout) {
  Laid plain("Grondel");
  Laid bold("<b>Grondel</b>");
  Laid big("<size=40>Grondel</size>");
  ASSERT_EQ(plain.pieces.size(), 1u);
  EXPECT_EQ(bold.pieces[0].pixelSize, 16);
  EXPECT_TRUE(bold.pieces[0].bold);
  EXPECT_GT(bold.pieces[0].width, plain.pieces[0].width);
  EXPECT_EQ(big.pieces[0].pixelSize, 32);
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
    EXPECT_EQ(p.y > 20 && p.y < 60, c.centreY) << p.y;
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
  // The same text without wrapping is one piece wider than the rectangle, which proves that the
  // first layout really had to break it.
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
  // The pixel face is drawn unsmoothed: every glyph pixel is the text's colour, none half blended.
  int partial = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color32 c = f.At(x, y);
      if (c.r != 0 && c.r != 255) ++partial;
    }
  }
  EXPECT_EQ(partial, 0);

  // A change of text is drawn in the next frame.
  text->SetText("");
  f.Draw();
  EXPECT_EQ(f.At(20, 70).r, 0);
}

}  // namespace
}  // namespace grondel
