#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/SideBySide.h"
#include "core/World.h"
#include "tests/support/AllocationCounter.h"

namespace bench {

// Times world.runFrame() (then `afterFrame`) once per iteration and reports the heap allocations
// per frame, by every allocator (operator new, malloc and the rest, the libraries' included), as
// "allocs_per_frame"; of them, the calls of operator new (our C++ code's and the standard
// library's) as "news_per_frame"; and the machine's load.
template <class AfterFrame>
void measureFrames(benchmark::State& state, engine::World& world, AfterFrame afterFrame) {
  std::size_t before = engine::test::heapAllocationCount();
  std::size_t newsBefore = engine::test::allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    world.runFrame();
    afterFrame();
    ++frames;
  }
  // Both read before the counters below, whose insertion allocates.
  const std::size_t heap = engine::test::heapAllocationCount() - before;
  const std::size_t news = engine::test::allocationCount() - newsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(heap) / static_cast<double>(frames);
  state.counters["news_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
  reportLoad(state);
}

inline void measureFrames(benchmark::State& state, engine::World& world) {
  measureFrames(state, world, [] {});
}

}  // namespace bench
