#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

// The slots of one game's scene objects and components, so that a handle can tell, by
// generation, whether its target still exists. One per application context (AppContext::handles):
// a handle resolves only through the table of the game its target was made in, so a handle of
// one game never reaches an object of another, even when both use the same slot number. Main
// thread only, like every scene object.
class HandleTable {
 public:
  HandleTable() = default;
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Room for this many live objects without growing.
  void reserve(std::size_t slots);

  // A slot for the object, with the generation handles to it carry.
  struct Entry {
    std::uint32_t slot;
    std::uint32_t generation;
  };
  Entry add(Object& object);
  // The object is gone: its handles read as empty from now on, and the slot is reused with a new
  // generation.
  void remove(std::uint32_t slot);

  Object* resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  std::size_t liveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
