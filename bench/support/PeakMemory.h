#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace grondel::bench {

/// The resident high-water mark of this process in KB (VmHWM), or -1. Header-only, as the floor program
/// links nothing of the game's.
inline long PeakResidentKb() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(file);
  return kb;
}

}  // namespace grondel::bench
