#pragma once

#include <span>
#include <utility>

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

}  // namespace grondel
