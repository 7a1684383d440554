#include "core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Process-wide and main-thread only, like every scene object. Handles from one world never
// resolve to objects of another, because slots are reused only with a new generation.
struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

Object::Object() {
  Registry& r = registry();
  if (r.free.empty()) {
    slot_ = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  } else {
    slot_ = r.free.back();
    r.free.pop_back();
  }
  r.slots[slot_].object = this;
  generation_ = r.slots[slot_].generation;
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[slot_];
  slot.object = nullptr;
  ++slot.generation;
  r.free.push_back(slot_);
}

namespace detail {
Object* resolveHandle(std::uint32_t slot, std::uint32_t generation) {
  const Registry& r = registry();
  if (slot >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
