// Counts the heap allocations of the program that links it, two ways: the calls of the global
// operator new (what C++ code allocates), and every allocation whoever asks, the C allocator
// (malloc, calloc, realloc and the aligned forms) included, which Bullet, Detour, SQLite and the
// drivers call directly and a replaced operator new alone would not see.
//
// Without a sanitizer the program defines the C allocator itself, forwarding to glibc's own entry
// points; the dynamic linker binds every library's calls to these. The replaced operator new
// calls malloc, so it is counted there too. Under AddressSanitizer, whose runtime owns the
// allocator, its allocation hooks count instead; they see every allocation as well.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define HUNT_COUNT_WITH_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUNT_COUNT_WITH_SANITIZER_HOOKS 1
#endif
#endif

namespace {
std::atomic<std::size_t> g_newCalls{0};
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_releases{0};

inline void counted() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
inline void released() { g_releases.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace engine::test {
std::size_t allocationCount() { return g_newCalls.load(); }
std::size_t heapAllocationCount() { return g_allocations.load(); }
std::size_t heapReleaseCount() { return g_releases.load(); }
}  // namespace engine::test

// g++ 12 does not see that these replacements pair with each other and warns on inlined frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_newCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The non-throwing form too (std::stable_sort's buffer): left to the library's, it would hand out
// memory that the replaced delete below frees with the wrong call.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_newCalls.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

#ifdef HUNT_COUNT_WITH_SANITIZER_HOOKS

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void onAllocate(const volatile void*, std::size_t) { counted(); }
void onRelease(const volatile void* memory) {
  if (memory) released();
}
[[maybe_unused]] const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onRelease) != 0;
}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) noexcept {
  counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  counted();
  return __libc_calloc(count, size);
}
// A resize may move the block, so each one counts; realloc(p, 0) only frees.
void* realloc(void* memory, std::size_t size) noexcept {
  if (size != 0) counted();
  if (memory && size == 0) released();
  return __libc_realloc(memory, size);
}
void* reallocarray(void* memory, std::size_t count, std::size_t size) noexcept {
  std::size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(memory, total);
}
void free(void* memory) noexcept {
  if (memory) released();
  __libc_free(memory);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  counted();
  void* memory = __libc_memalign(alignment, size);
  if (!memory) return ENOMEM;
  *out = memory;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  counted();
  return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
  counted();
  return __libc_pvalloc(size);
}
}  // extern "C"

#endif
