/*
 * Draws short labels by looking up each character in a fixed glyph table and setting the pixels of
 * its bits, leaving the other pixels of the cell as they are.
 */
#include "content/art/PixelFont.h"

#include <array>
#include <cctype>

namespace grondel::art {

namespace {

/// Each glyph is five rows of three bits, the high bit on the left.
struct Glyph {
  char c;
  std::array<uint8_t, 5> rows;
};

// Draw compares capitals only, so a letter added here must be a capital to be found. The order of
// the glyphs does not matter, as the table is searched from the start for each character.
constexpr Glyph GLYPHS[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}},
    {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
    {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}}, {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 6}}, {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'+', {0, 2, 7, 2, 0}}, {'=', {0, 7, 0, 7, 0}},
    {'_', {0, 0, 0, 0, 7}}, {'>', {4, 2, 1, 2, 4}}, {'#', {5, 7, 5, 7, 5}}, {'%', {5, 1, 2, 4, 5}}, {'\'', {2, 2, 0, 0, 0}},
};

}  // namespace

int PixelFont::Draw(IndexedImage& image, int x, int y, std::string_view text, uint8_t index) {
  for (const char raw : text) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned first.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    for (const Glyph& g : GLYPHS) {
      if (g.c != c) continue;
      for (int row = 0; row < GLYPH_HEIGHT; ++row) {
        for (int col = 0; col < GLYPH_WIDTH; ++col) {
          // The mask is 4, 2 and 1 for columns 0, 1 and 2, so the high bit lands on the left.
          if (g.rows[static_cast<size_t>(row)] & (4 >> col)) image.Set(x + col, y + row, index);
        }
      }
      break;
    }
    // Runs for unknown characters too, which leaves a blank cell and keeps the result in step with
    // Width: three characters from x 10 return 22.
    x += ADVANCE;
  }
  return x;
}

}  // namespace grondel::art
