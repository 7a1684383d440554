#pragma once

#include <cstddef>

namespace engine::test {

// Calls of the global operator new so far in this process. Linking allocation_counter into a
// program replaces operator new there; tests and benchmarks use it to show a steady state that
// does not allocate.
std::size_t allocationCount();

}  // namespace engine::test
