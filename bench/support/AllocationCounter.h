#pragma once

// Every benchmark program links this counter: it replaces the global operator new so that a benchmark can
// report heap allocations per frame, step or call.

namespace grondel::bench {

/// Heap allocations made through operator new since the program started.
long Allocations();

}  // namespace grondel::bench
