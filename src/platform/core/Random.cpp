/*
 * Draws come from one function-local engine, so each call moves the sequence on for later callers.
 */
#include "platform/core/Random.h"

namespace grondel {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(0x6772'6f6e'6465'6cULL);
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
  // 2^24 + 1 evenly spaced values so that both 0 and 1 can come out.
  constexpr uint64_t steps = (1u << 24);
  const uint64_t n = Engine()() % (steps + 1);
  return static_cast<float>(static_cast<double>(n) / static_cast<double>(steps));
}

int Random::Range(int a, int b) {
  if (a >= b) return a;
  // Both ends widen before subtracting: -2000000000 to 2000000000 spans 4000000000, which int
  // cannot hold.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float a, float b) {
  const float t = Value();
  // Returns b itself, since a + (b - a) can round to a neighbouring float.
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

}  // namespace grondel
