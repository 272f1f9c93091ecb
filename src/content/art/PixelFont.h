#pragma once

#include <string_view>

#include "content/art/IndexedImage.h"

namespace grondel::art {

/// A 3 x 5 capital font for the labels of the contact sheet (the game's own pictures carry no words).
class PixelFont {
 public:
  static constexpr int GLYPH_WIDTH = 3;
  static constexpr int GLYPH_HEIGHT = 5;
  static constexpr int ADVANCE = 4;

  /// Draws the text with its top-left corner at (x, y); lower case is drawn as capitals, unknown
  /// characters as blanks. Returns the x after the last glyph.
  static int Draw(IndexedImage& image, int x, int y, std::string_view text, uint8_t index);
  static int Width(std::string_view text) { return static_cast<int>(text.size()) * ADVANCE; }
};

}  // namespace grondel::art
