#pragma once

#include <cstdio>

// Every benchmark program links this counter: it replaces the global operator new so that a benchmark can
// report heap allocations per frame, step or call, and where they come from.

namespace grondel::bench {

/// Heap allocations made through operator new since the program started.
long Allocations();

/// Starts or stops recording the call stack of every allocation (a fixed table: 4,096 distinct stacks).
void TraceAllocationSites(bool on);
/// Prints the `top` call stacks with the most allocations, as "file offset" lines (for addr2line).
void PrintAllocationSites(std::FILE* out, int top);

}  // namespace grondel::bench
