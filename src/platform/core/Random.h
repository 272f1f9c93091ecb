#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <utility>

namespace grondel {

/// The game's one shared source of randomness. Seedable so that a run can be reproduced.
class Random {
 public:
  static void Seed(uint64_t seed);

  /// A value in [0, 1], both ends included.
  static float Value();
  /// An integer in [a, b): never b; a when a >= b.
  static int Range(int a, int b);
  /// A float in [a, b], both ends included.
  static float Range(float a, float b);

  /// Shuffles in place (Fisher-Yates), drawing from the shared source.
  template <typename T>
  static void Shuffle(std::span<T> items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      const int j = Range(0, i + 1);
      std::swap(items[i], items[j]);
    }
  }

  /// Puts the shared source back as it found it when it goes out of scope: work done ahead of time
  /// (clones made before play) leaves the game's sequence as it was.
  class KeepSequence {
   public:
    KeepSequence() : saved_(Engine()) {}
    ~KeepSequence() { Engine() = saved_; }
    KeepSequence(const KeepSequence&) = delete;
    KeepSequence& operator=(const KeepSequence&) = delete;

   private:
    std::mt19937_64 saved_;
  };

 private:
  static std::mt19937_64& Engine();
};

}  // namespace grondel
