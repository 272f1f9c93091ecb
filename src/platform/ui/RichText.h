#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grondel {

/// A stretch of text with one look. Runs never hold a line break: `newLine` says the run starts a line.
struct TextRun {
  std::string text;
  int size = 0;
  bool bold = false;
  bool newLine = false;

  bool operator==(const TextRun&) const = default;
};

/// Splits marked-up text into runs. Marks: `<size=N>` … `</size>` (N in pixels of the canvas's reference
/// resolution), `<b>` … `</b>`, and the line break '\n'. Marks nest. A mark that is not one of these, or
/// a closing mark without its opening one, is kept as plain text, so a stray '<' never loses characters.
/// With `rich` false everything but the line breaks is plain text. Empty runs are dropped, except one per
/// empty line so that the line keeps its height.
void ParseRichText(std::string_view text, int baseSize, bool baseBold, bool rich, std::vector<TextRun>& out);

}  // namespace grondel
