#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace grondel {

/// Small helpers of the world.
struct Utils {
  /// Shuffles in place from the shared random source: for i from the length down to 2, the element at
  /// i − 1 is swapped with one drawn from [0, i).
  template <typename T>
  static void ShuffleArray(std::span<T> items) {
    for (int i = static_cast<int>(items.size()); i >= 2; --i) {
      const int j = Random::Range(0, i);
      std::swap(items[static_cast<size_t>(i - 1)], items[static_cast<size_t>(j)]);
    }
  }
};

class Template;

/// How many clones of each template to make ahead: for each template, the most that any one place asked
/// for (templates listed in several environments are made for the one that needs most).
class TemplateNeeds {
 public:
  void Need(const Template* t, int count) {
    if (!t) return;
    for (auto& [known, most] : needs_) {
      if (known == t) {
        most = std::max(most, count);
        return;
      }
    }
    needs_.emplace_back(t, count);
  }
  /// A list's share of `most` for one of its templates, by how often it is listed: a template listed three
  /// times in four has three quarters of it, rounded up.
  static int Share(int most, const std::vector<const Template*>& list, const Template* t) {
    if (list.empty()) return 0;
    const long listed = std::count(list.begin(), list.end(), t);
    const long size = static_cast<long>(list.size());
    return static_cast<int>((most * listed + size - 1) / size);
  }
  const std::vector<std::pair<const Template*, int>>& List() const { return needs_; }

 private:
  std::vector<std::pair<const Template*, int>> needs_;
};

}  // namespace grondel
