#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocationCounter.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

namespace engine::test {
std::size_t allocationCount() { return g_allocations.load(); }
}  // namespace engine::test

// g++ 12 does not see that these replacements pair with each other and warns on inlined frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The non-throwing form too (std::stable_sort's buffer): left to the library's, it would hand out
// memory that the replaced delete below frees with the wrong call.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
