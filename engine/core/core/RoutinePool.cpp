/*
 * Hands out coroutine frames from free lists, one per size class, with a 16-byte header in front
 * of each frame that tells where it has to go back. allocate() rounds the size up to a class and
 * takes a free block, carving eight more when the list is empty; a frame too large for the
 * classes, or past the capacity, gets its own heap block. free() works from the header alone, so
 * it needs no pool argument. The functions in detail connect both to the coroutine's operator new
 * and delete.
 */
#include "core/RoutinePool.h"

#include <cstddef>
#include <new>

#include "core/Assert.h"
#include "core/Component.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

// Before every frame: where it came from. 16 bytes keep the frame at the default new alignment.
struct RoutinePool::Header {
  RoutinePool* pool;  // null: from the heap
  std::uint32_t cls;  // its size class, when pooled
  // Zero for a frame that a pool passed on to the heap; its pool field is still set, so free()
  // tests both.
  std::uint32_t pooled;
};

struct RoutinePool::Chunk {
  Chunk* next;
};

namespace {
constexpr std::size_t kHeader = 16;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEachFrameOnTheHeap = true;
#else
constexpr bool kEachFrameOnTheHeap = false;
#endif

// Rounds up, so that cls * 64 bytes hold the request: a frame of 100 bytes with its header needs
// 116 and gets class 2, a block of 128.
std::size_t sizeClass(std::size_t bytes) {
  return (bytes + RoutinePool::kGranule - 1) / RoutinePool::kGranule;
}
}  // namespace

RoutinePool::RoutinePool(World& world, std::size_t capacityBytes) : world_(world), capacity_(capacityBytes) {
  static_assert(sizeof(Header) <= kHeader && kHeader % alignof(std::max_align_t) == 0);
}

RoutinePool::~RoutinePool() {
  // A pooled frame freed later would write into the destroyed pool. Heap frames are not counted in
  // live_, because freeing them does not touch the pool.
  ENGINE_ASSERT(live_ == 0, "a routine frame outlives its world's pool (a Routine kept after its world)");
  while (chunks_) {
    Chunk* next = chunks_->next;
    ::operator delete(chunks_);
    chunks_ = next;
  }
}

bool RoutinePool::carve(std::size_t cls) {
  const std::size_t blockBytes = cls * kGranule;
  const std::size_t chunkBytes = kChunk * blockBytes;
  // All eight blocks must fit, or nothing changes: class 2 needs 8 * 128 = 1024 bytes. The chunk's
  // link is not counted.
  if (carved_ + chunkBytes > capacity_) return false;
  carved_ += chunkBytes;
  classes_[cls].count += kChunk;
  if constexpr (!kEachFrameOnTheHeap) {
    // The chunk's own link sits in front of its blocks, which keep the default new alignment.
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + chunkBytes));
    auto* chunk = reinterpret_cast<Chunk*>(raw);
    chunk->next = chunks_;
    chunks_ = chunk;
    for (std::size_t i = 0; i < kChunk; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(raw + kHeader + i * blockBytes);
      block->next = classes_[cls].head;
      classes_[cls].head = block;
    }
  }
  return true;
}

void* RoutinePool::takeBlock(std::size_t cls) {
  SizeClass& c = classes_[cls];
  // The caller must have found or carved a free block first; from zero the count would wrap
  // around.
  --c.count;
  if constexpr (kEachFrameOnTheHeap) {
    return ::operator new(cls* kGranule);
  } else {
    FreeBlock* block = c.head;
    c.head = block->next;
    return block;
  }
}

void RoutinePool::giveBack(void* block, std::size_t cls) noexcept {
  SizeClass& c = classes_[cls];
  ++c.count;
  if constexpr (kEachFrameOnTheHeap) {
    ::operator delete(block);
  } else {
    auto* free = static_cast<FreeBlock*>(block);
    free->next = c.head;
    c.head = free;
  }
}

void* RoutinePool::allocate(std::size_t size) {
  const std::size_t cls = sizeClass(size + kHeader);
  Header* header = nullptr;
  if (cls < kClasses) {
    if (classes_[cls].count > 0 || carve(cls)) {
      header = static_cast<Header*>(takeBlock(cls));
      *header = {this, static_cast<std::uint32_t>(cls), 1};
      ++live_;
    } else if (world_.noteLimitReached(Capacity::RoutineFrameBytes)) {
      logWarning(
          "routine frames use all %zu bytes of the world's pool (WorldLimits::routineFrameBytes); "
          "further frames come from the heap",
          capacity_);
    }
  }
  if (!header) {
    header = static_cast<Header*>(::operator new(size + kHeader));
    *header = {this, 0, 0};
  }
  return reinterpret_cast<unsigned char*>(header) + kHeader;
}

void* RoutinePool::allocateUnpooled(std::size_t size) {
  auto* header = static_cast<Header*>(::operator new(size + kHeader));
  *header = {nullptr, 0, 0};
  return reinterpret_cast<unsigned char*>(header) + kHeader;
}

void RoutinePool::free(void* frame) noexcept {
  auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(frame) - kHeader);
  RoutinePool* pool = header->pool;
  if (!pool || !header->pooled) {
    ::operator delete(header);
    return;
  }
  // The header is still needed on the next line, where giveBack() overwrites its start with the
  // free list link.
  --pool->live_;
  pool->giveBack(header, header->cls);
}

namespace detail {
RoutinePool& routinePoolOf(const Component& component) { return component.world().routinePool(); }
RoutinePool& routinePoolOf(World& world) { return world.routinePool(); }
void* allocateRoutineFrame(RoutinePool* pool, std::size_t size) {
  return pool ? pool->allocate(size) : RoutinePool::allocateUnpooled(size);
}
void freeRoutineFrame(void* frame) noexcept { RoutinePool::free(frame); }
}  // namespace detail

}  // namespace engine
