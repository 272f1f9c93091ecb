#include <gtest/gtest.h>

#include "content/art/Painter.h"

namespace grondel::art {
namespace {

int Count(const IndexedImage& image, uint8_t index) {
  int n = 0;
  for (const uint8_t e : image.Pixels()) n += e == index;
  return n;
}

// The outline is one pixel wide: the four side neighbours of a shape, or all eight with diagonals,
// never a pixel of the shape itself.
TEST(Painter, OutlinesAreOnePixelAroundTheShape) {
  struct Case {
    bool diagonal;
    int outlinePixels;
  };
  for (const Case c : {Case{false, 12}, Case{true, 16}}) {
    IndexedImage image(9, 9);
    Painter p(image);
    p.FillRect(3, 3, 3, 3, 5);
    p.Outline(1, c.diagonal);
    EXPECT_EQ(Count(image, 5), 9);
    EXPECT_EQ(Count(image, 1), c.outlinePixels) << (c.diagonal ? "with" : "without") << " diagonals";
    EXPECT_EQ(image.At(2, 2), c.diagonal ? 1 : 0);
    EXPECT_EQ(image.At(1, 4), 0);
  }
}

// Filled shapes take the pixels whose centres they hold, so their size does not depend on where they sit.
TEST(Painter, FilledShapesKeepTheirPixelCountWhereverTheySit) {
  IndexedImage a(32, 32), b(32, 32);
  Painter(a).FillEllipse(10.0f, 10.0f, 4.5f, 3.0f, 2);
  Painter(b).FillEllipse(20.0f, 17.0f, 4.5f, 3.0f, 2);
  EXPECT_EQ(Count(a, 2), Count(b, 2));
  EXPECT_GT(Count(a, 2), 30);
  IndexedImage line(16, 16);
  Painter(line).Line(1, 2, 12, 7, 3);
  EXPECT_EQ(Count(line, 3), 12) << "one pixel per column of a shallow line";
  EXPECT_EQ(line.At(1, 2), 3);
  EXPECT_EQ(line.At(12, 7), 3);
}

// Shapes are clipped to the picture before its pixels are walked: coordinates far outside (a broken pose,
// 1e9 pixels away) cost nothing, and a shape that crosses the edge keeps the part inside.
TEST(Painter, ShapesFarOutsideThePictureAreClippedNotWalked) {
  IndexedImage image(16, 16);
  Painter p(image);
  const Vec2 far[] = {{1e9f, 1e9f}, {2e9f, 1e9f}, {1e9f, 3e9f}};
  p.FillPolygon(far, 4);
  p.FillEllipse(-1e9f, 5.0f, 1e9f, 1e9f, 4);  // its box spans the whole int range
  const Vec2 across[] = {{-1e9f, -1e9f}, {1e9f, -1e9f}, {0.0f, 1e9f}};
  p.FillPolygon(across, 5);
  EXPECT_EQ(Count(image, 4) + Count(image, 5), 16 * 16) << "the picture is covered, no pixel outside it is touched";
}

// Ordered dithering mixes in the share of pixels asked for, in a regular pattern.
TEST(Painter, DitheringMixesTheAskedShare) {
  for (const int level : {0, 4, 8, 12, 16}) {
    IndexedImage image(8, 8);
    Painter p(image);
    p.FillRect(0, 0, 8, 8, 1);
    p.DitherRect(0, 0, 8, 8, 1, 2, level);
    EXPECT_EQ(Count(image, 2), level * 4) << "level " << level;
  }
}

// A lit ball takes its lightest shade towards the light (top left) and its darker ones away from it.
TEST(Painter, ShadedShapesAreLitFromTheTopLeft) {
  IndexedImage image(20, 20);
  Ramp ramp;
  ramp.shades = {10, 11, 12, 13, 14};
  Painter(image).ShadeEllipse(10.0f, 10.0f, 8.0f, 8.0f, ramp);
  EXPECT_LT(image.At(5, 5), image.At(15, 15)) << "top left lighter than bottom right";
  EXPECT_EQ(image.At(5, 5), 10);
  EXPECT_NE(image.At(10, 10), 14) << "the crease shade stays off plain surfaces";
}

}  // namespace
}  // namespace grondel::art
