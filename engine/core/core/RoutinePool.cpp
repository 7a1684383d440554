#include "core/RoutinePool.h"

#include <array>
#include <new>

namespace engine::detail {

#if !defined(__SANITIZE_ADDRESS__)
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled; larger ones are rare
constexpr std::size_t kChunk = 8;     // blocks taken from the heap at once

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& freeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}

std::size_t sizeClass(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace
#endif

// Under AddressSanitizer frames go straight to the heap, so a frame used after its routine
// ended is reported instead of being hidden by the pool.
#if defined(__SANITIZE_ADDRESS__)
void* allocateRoutineFrame(std::size_t size) { return ::operator new(size); }
void freeRoutineFrame(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
void* allocateRoutineFrame(std::size_t size) {
  std::size_t cls = sizeClass(size);
  if (cls >= kClasses) return ::operator new(size);
  FreeBlock*& head = freeLists()[cls];
  if (!head) {
    // Blocks of a class come kChunk at a time: a routine started for the first time in a frame,
    // or one more than ever at once, seldom has to reach the heap.
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunk* cls* kGranule));
    for (std::size_t i = 0; i < kChunk; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk + i * cls * kGranule);
      block->next = head;
      head = block;
    }
  }
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  std::size_t cls = sizeClass(size);
  if (cls >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = freeLists()[cls];
  freeLists()[cls] = block;
}
#endif

}  // namespace engine::detail
