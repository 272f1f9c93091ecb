#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long> allocations{0};

// Allocation sites: while tracing is on, each operator new records its call stack in a fixed table (no
// allocation of its own), so that a benchmark can say where the allocations of its warm frames come from.
constexpr int SITE_DEPTH = 14;
constexpr size_t SITE_SLOTS = 4096;
struct Site {
  uint64_t hash = 0;
  long count = 0;
  int depth = 0;
  void* frames[SITE_DEPTH] = {};
};
Site sites[SITE_SLOTS];
std::atomic<bool> tracing{false};
std::atomic_flag siteLock = ATOMIC_FLAG_INIT;
thread_local bool inTrace = false;

void RecordSite() {
  inTrace = true;
  void* frames[SITE_DEPTH + 2];
  const int n = ::backtrace(frames, SITE_DEPTH + 2);
  // Frame 0 is this function, frame 1 operator new.
  const int from = std::min(n, 2), depth = n - from;
  uint64_t hash = 1469598103934665603ull;
  for (int i = from; i < n; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
  if (hash == 0) hash = 1;
  while (siteLock.test_and_set(std::memory_order_acquire)) {
  }
  for (size_t probe = 0; probe < SITE_SLOTS; ++probe) {
    Site& s = sites[(hash + probe) % SITE_SLOTS];
    if (s.hash == hash) {
      ++s.count;
      break;
    }
    if (s.hash == 0) {
      s.hash = hash;
      s.count = 1;
      s.depth = depth;
      std::memcpy(s.frames, frames + from, sizeof(void*) * static_cast<size_t>(depth));
      break;
    }
  }
  siteLock.clear(std::memory_order_release);
  inTrace = false;
}
}  // namespace

// The replacement pair below matches malloc with free; GCC cannot see that through inlined containers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (tracing.load(std::memory_order_relaxed) && !inTrace) RecordSite();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long grondel::bench::Allocations() { return allocations.load(std::memory_order_relaxed); }

void grondel::bench::TraceAllocationSites(bool on) {
  if (on) {
    // The unwinder loads itself on its first use, which allocates: do that before tracing starts.
    void* warm[2];
    inTrace = true;
    ::backtrace(warm, 2);
    inTrace = false;
  }
  tracing.store(on, std::memory_order_relaxed);
}

void grondel::bench::PrintAllocationSites(std::FILE* out, int top) {
  const bool was = tracing.exchange(false);
  std::vector<const Site*> list;
  long total = 0;
  for (const Site& s : sites) {
    if (s.hash == 0) continue;
    list.push_back(&s);
    total += s.count;
  }
  std::sort(list.begin(), list.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
  std::fprintf(out, "allocation sites: %ld allocations at %zu call stacks\n", total, list.size());
  for (size_t i = 0; i < list.size() && static_cast<int>(i) < top; ++i) {
    const Site& s = *list[i];
    std::fprintf(out, "site %zu: %ld allocations\n", i + 1, s.count);
    for (int f = 0; f < s.depth; ++f) {
      Dl_info info{};
      // A return address points after its call: one byte back names the call's own line.
      const auto address = reinterpret_cast<uintptr_t>(s.frames[f]) - 1;
      if (::dladdr(reinterpret_cast<void*>(address), &info) && info.dli_fname) {
        std::fprintf(out, "  %s 0x%lx\n", info.dli_fname,
                     static_cast<unsigned long>(address - reinterpret_cast<uintptr_t>(info.dli_fbase)));
      } else {
        std::fprintf(out, "  ? %p\n", s.frames[f]);
      }
    }
  }
  tracing.store(was);
}
