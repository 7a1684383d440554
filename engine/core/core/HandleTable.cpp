/*
 * Hands out slots to objects, reusing the most recently freed one first, and raises a slot's
 * generation at removal so that old handles stop resolving.
 */
#include "core/HandleTable.h"

#include "core/Assert.h"

namespace engine {

void HandleTable::reserve(std::size_t slots) {
  slots_.reserve(slots);
  free_.reserve(slots);
}

HandleTable::Entry HandleTable::add(Object& object) {
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  slots_[slot].object = &object;
  return {slot, slots_[slot].generation};
}

void HandleTable::remove(std::uint32_t slot) {
  ENGINE_ASSERT(slot < slots_.size() && slots_[slot].object,
                "HandleTable::remove of a slot that holds nothing");
  Slot& s = slots_[slot];
  s.object = nullptr;
  // Slot 5 at generation 1 moves to 2, so resolve(5, 1) gives null even after reuse.
  ++s.generation;
  free_.push_back(slot);
}

}  // namespace engine
