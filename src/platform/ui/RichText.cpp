/*
 * Turns marked-up text into runs in a single pass. Characters gather in a buffer, which is flushed
 * as a run whenever the look changes or a line ends. Open sizes form a stack while bold is a
 * counter, so the two kinds of mark may overlap without disturbing each other.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace grondel {

void ParseRichText(std::string_view text, int baseSize, bool baseBold, bool rich, std::vector<TextRun>& out) {
  out.clear();
  std::vector<int> sizes;
  int boldDepth = 0;
  bool lineStart = true;  // the next run starts a new line
  bool lineHasRun = false;
  std::string current;

  // Takes the look in force now, so each mark must flush before it changes the size or bold state.
  // The first run of all never has newLine set.
  auto flush = [&] {
    if (current.empty()) return;
    out.push_back({current, sizes.empty() ? baseSize : sizes.back(), baseBold || boldDepth > 0,
                   lineStart && !out.empty()});
    lineStart = false;
    lineHasRun = true;
    current.clear();
  };

  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      flush();
      // For "a\n\nb" this gives "a", then an empty run and "b", both starting a line.
      if (!lineHasRun) {
        // An empty line still takes its height.
        out.push_back({"", sizes.empty() ? baseSize : sizes.back(), baseBold || boldDepth > 0, !out.empty()});
      }
      lineStart = true;
      lineHasRun = false;
      ++i;
      continue;
    }
    if (rich && c == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = false;
        if (tag == "b") {
          flush();
          ++boldDepth;
          known = true;
        } else if (tag == "/b" && boldDepth > 0) {
          flush();
          --boldDepth;
          known = true;
        } else if (tag.starts_with("size=")) {
          int n = 0;
          const std::string_view digits = tag.substr(5);
          auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
          // The number must fill the rest of the mark: "size=12px" stays plain text.
          if (ec == std::errc() && end == digits.data() + digits.size() && n > 0 && n <= 1000) {
            flush();
            sizes.push_back(n);
            known = true;
          }
        } else if (tag == "/size" && !sizes.empty()) {
          flush();
          sizes.pop_back();
          known = true;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown mark gives up just its '<' here and scanning goes on behind it, so in "<x<b>" the
    // inner mark still works.
    current += c;
    ++i;
  }
  flush();
  // A trailing line break opens a last, empty line.
  if (lineStart && !text.empty() && text.back() == '\n') {
    out.push_back({"", sizes.empty() ? baseSize : sizes.back(), baseBold || boldDepth > 0, true});
  }
}

}  // namespace grondel
