#include "content/art/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace grondel::art {

std::vector<AtlasPacker::Placement> AtlasPacker::Pack(const std::vector<std::pair<int, int>>& sizes) {
  std::vector<Placement> out(sizes.size());
  pages_.clear();
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first, then widest; ties keep the input order, so the same input packs the same way.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
    return sizes[a].first > sizes[b].first;
  });
  int page = -1, x = 0, y = 0, rowHeight = 0;
  auto newPage = [&](int width) {
    pages_.emplace_back(width, 0);
    ++page;
    x = y = rowHeight = 0;
  };
  for (const size_t i : order) {
    const int w = std::max(1, sizes[i].first) + 2 * padding_;
    const int h = std::max(1, sizes[i].second) + 2 * padding_;
    if (w > pageSize_ || h > pageSize_) {
      // Oversized: a page of its own, and the next rectangle starts a fresh page.
      pages_.emplace_back(w, h);
      out[i] = {static_cast<int>(pages_.size()) - 1, padding_, padding_};
      page = -1;
      continue;
    }
    if (page < 0) newPage(pageSize_);
    if (x + w > pageSize_) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    if (y + h > pageSize_) newPage(pageSize_);
    out[i] = {static_cast<int>(pages_.size()) - 1, x + padding_, y + padding_};
    x += w;
    rowHeight = std::max(rowHeight, h);
    pages_.back().second = std::max(pages_.back().second, y + rowHeight);
  }
  return out;
}

}  // namespace grondel::art
