#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class World;

// The coroutine frames of one world's routines, in size classes of 64 bytes with a free list
// each. Blocks are carved from the heap a few at a time, up to the world's capacity
// (WorldLimits::routineFrameBytes), and kept for reuse rather than returned, so the steady state
// makes no heap calls. Past the capacity a frame comes from the heap, which the world's limit
// probe counts (Capacity::RoutineFrameBytes). A frame larger than the largest class always comes
// from the heap and is not counted. Main thread only, like the scheduler.
//
// Under AddressSanitizer every frame is its own heap block, so a frame used after its routine
// ended is reported instead of being hidden by the pool; the accounting, and so the limit, is
// the same as without it.
class RoutinePool {
 public:
  static constexpr std::size_t kGranule = 64;  // bytes of a size class step
  static constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
  static constexpr std::size_t kChunk = 8;     // blocks of a class carved at once

  RoutinePool(World& world, std::size_t capacityBytes);
  ~RoutinePool();
  RoutinePool(const RoutinePool&) = delete;
  RoutinePool& operator=(const RoutinePool&) = delete;

  void* allocate(std::size_t size);
  // A frame of a routine whose world is not known from its arguments: from the heap.
  static void* allocateUnpooled(std::size_t size);
  // Any frame, of this pool, of another, or from the heap: each frame knows where it came from.
  static void free(void* frame) noexcept;

  // Bytes carved so far, at most the capacity; frames taken from the pool and not yet freed.
  std::size_t carvedBytes() const { return carved_; }
  std::size_t liveFrames() const { return live_; }

 private:
  struct Header;
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* head = nullptr;  // without AddressSanitizer only
    std::size_t count = 0;      // free blocks of the class
  };

  bool carve(std::size_t cls);
  void* takeBlock(std::size_t cls);
  void giveBack(void* block, std::size_t cls) noexcept;

  World& world_;
  std::size_t capacity_;
  std::size_t carved_ = 0;
  std::size_t live_ = 0;
  std::array<SizeClass, kClasses> classes_{};
  struct Chunk;
  Chunk* chunks_ = nullptr;  // every carved chunk, freed with the pool
};

}  // namespace engine
