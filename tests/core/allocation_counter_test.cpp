#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace {

using engine::test::allocationCount;
using engine::test::heapAllocationCount;
using engine::test::heapReleaseCount;

// Volatile: the compiler may not drop an allocation whose block goes unused.
void* volatile g_sink = nullptr;

struct Case {
  const char* name;
  std::function<void*()> allocate;
};

// Libraries allocate through the C allocator, which a replaced operator new never sees: each form
// counts once as a heap allocation, its free once as a release, and none as an operator new call.
TEST(AllocationCounter, EveryFormOfTheCAllocatorCountsAsAHeapAllocation) {
  const std::vector<Case> cases = {
      {"malloc", [] { return std::malloc(24); }},
      {"calloc", [] { return std::calloc(3, 8); }},
      {"realloc of nothing", [] { return std::realloc(nullptr, 24); }},
      {"aligned_alloc", [] { return std::aligned_alloc(64, 128); }},
      {"memalign", [] { return memalign(64, 128); }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         return posix_memalign(&p, 64, 128) == 0 ? p : nullptr;
       }},
  };
  for (const Case& c : cases) {
    const std::size_t heap = heapAllocationCount(), released = heapReleaseCount(), news = allocationCount();
    g_sink = c.allocate();
    ASSERT_NE(g_sink, nullptr) << c.name;
    EXPECT_EQ(heapAllocationCount() - heap, 1u) << c.name;
    EXPECT_EQ(allocationCount() - news, 0u) << c.name;
    std::free(g_sink);
    EXPECT_EQ(heapReleaseCount() - released, 1u) << c.name;
  }
}

// A resize may move the block, so it counts as an allocation.
TEST(AllocationCounter, AResizeCountsAsAHeapAllocation) {
  g_sink = std::malloc(16);
  const std::size_t heap = heapAllocationCount();
  g_sink = std::realloc(g_sink, 4096);
  EXPECT_EQ(heapAllocationCount() - heap, 1u);
  std::free(g_sink);
}

// C++ code's allocations are counted both ways, so a test of our own code can keep to operator new.
TEST(AllocationCounter, OperatorNewCountsBothWays) {
  const std::size_t heap = heapAllocationCount(), news = allocationCount();
  auto block = std::make_unique<std::string>(100, 'x');  // the string and its buffer
  g_sink = block.get();
  EXPECT_EQ(allocationCount() - news, 2u);
  EXPECT_EQ(heapAllocationCount() - heap, 2u);
}

}  // namespace
