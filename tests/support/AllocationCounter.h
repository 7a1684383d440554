#pragma once

#include <cstddef>

namespace engine::test {

// Linking allocation_counter into a program counts its heap allocations there; tests and
// benchmarks use the counts to show a steady state that does not allocate.

// Calls of the global operator new so far in this process: what C++ code allocates.
std::size_t allocationCount();

// Every heap allocation so far in this process, whoever asks: operator new and the C allocator
// (malloc, calloc, realloc, the aligned forms), so that a library's own allocations count too.
std::size_t heapAllocationCount();

// Blocks given back so far (free, operator delete, realloc to nothing).
std::size_t heapReleaseCount();

}  // namespace engine::test
