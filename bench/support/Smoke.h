#pragma once

#include <cstdint>
#include <cstdlib>

// The smoke run (scripts/bench --smoke sets GRONDEL_BENCH_SMOKE=1): every benchmark runs a few iterations
// and shortens its warm-up, only to show that it still runs; its figures mean nothing.

namespace grondel::bench {

inline bool IsSmoke() {
  static const bool smoke = [] {
    const char* value = std::getenv("GRONDEL_BENCH_SMOKE");
    return value != nullptr && *value != '\0' && *value != '0';
  }();
  return smoke;
}

/// A benchmark's own minimum time, or next to none in the smoke run.
inline double MinTime(double seconds) { return IsSmoke() ? 0.001 : seconds; }
/// A benchmark's fixed iteration count, or a few in the smoke run.
inline int64_t Iterations(int64_t count) { return IsSmoke() ? 3 : count; }
/// Frames (or steps) of warm-up before the measure, at most `smokeCount` in the smoke run.
inline int WarmUp(int count, int smokeCount = 60) { return IsSmoke() && count > smokeCount ? smokeCount : count; }

}  // namespace grondel::bench
