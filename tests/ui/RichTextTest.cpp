/*
 * Feeds short texts to ParseRichText and compares the complete list of runs it appends. A run
 * holds its text, size, bold flag and whether it starts a new line. One test reads the marks, the
 * other leaves them as text.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace grondel {
namespace {

TEST(RichText, MarksSplitTheTextIntoRunsAndLines) {
  using R = TextRun;
  // Closing a mark brings back the state around it: "small" has size 8 and keeps the outer bold,
  // and " end" returns to size 20 without bold.
  const struct {
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {R{"plain", 20, false, false}}},
      {"<size=30><b>| |</b></size>", {R{"| |", 30, true, false}}},
      {"<size=30>Victory!</size>\n<size=30>120 m</size>\ntap to continue",
       {R{"Victory!", 30, false, false}, R{"120 m", 30, false, true}, R{"tap to continue", 20, false, true}}},
      {"a <b>bold <size=8>small</size></b> end",
       {R{"a ", 20, false, false}, R{"bold ", 20, true, false}, R{"small", 8, true, false}, R{" end", 20, false, false}}},
      // An empty line keeps its height; a trailing break opens one more line.
      {"one\n\ntwo\n", {R{"one", 20, false, false}, R{"", 20, false, true}, R{"two", 20, false, true}, R{"", 20, false, true}}},
      // Unknown marks, stray closings and broken sizes stay as text.
      {"<i>x</i> </b> <size=big>y", {R{"<i>x</i> </b> <size=big>y", 20, false, false}}},
      {"1 < 2 > 0", {R{"1 < 2 > 0", 20, false, false}}},
      {"<b>open to the end", {R{"open to the end", 20, true, false}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<TextRun> runs;
    // The arguments after the text are the starting size, the starting bold flag and whether marks
    // are read.
    ParseRichText(c.text, 20, false, true, runs);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(RichText, PlainModeKeepsMarksButBreaksLines) {
  std::vector<TextRun> runs;
  // With marks off, the starting bold applies to both lines, and only the line break splits the
  // text.
  ParseRichText("<b>x</b>\ny", 12, true, false, runs);
  EXPECT_EQ(runs, (std::vector<TextRun>{{"<b>x</b>", 12, true, false}, {"y", 12, true, true}}));
}

}  // namespace
}  // namespace grondel
