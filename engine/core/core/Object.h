#pragma once

#include <cstdint>
#include <type_traits>

#include "core/HandleTable.h"

namespace engine {

// Base of scene objects and components: gives each a slot in its game's handle table so that
// handles can tell, by generation, whether their target still exists.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::uint32_t handleSlot() const { return slot_; }
  std::uint32_t handleGeneration() const { return generation_; }
  const HandleTable& handleTable() const { return *table_; }

 protected:
  explicit Object(HandleTable& table);

 private:
  HandleTable* table_;
  std::uint32_t slot_;
  std::uint32_t generation_;
};

// A reference that lives across frames: reads as empty once its target is destroyed. It resolves
// through the handle table of its target's game, so it must not be read once that game's context
// is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (target) {
      table_ = &target->handleTable();
      slot_ = target->handleSlot();
      generation_ = target->handleGeneration();
    }
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT(google-explicit-constructor)
  // Names the same slot and generation, so that a dead handle stays dead (never empty) as a base.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : table_(other.table_), slot_(other.slot_), generation_(other.generation_) {}

  T* get() const {
    static_assert(std::is_base_of_v<Object, T>, "Handle<T> needs a scene object or component type");
    return table_ ? static_cast<T*>(table_->resolve(slot_, generation_)) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  // The same target, alive now: the same slot and generation while that object lives. An empty
  // handle equals only an empty one, and a dead one equals none, not even a copy of itself: two
  // targets both gone are not one target.
  friend bool operator==(const Handle& a, const Handle& b) {
    if (!a.table_ || !b.table_) return a.table_ == b.table_;
    return a.table_ == b.table_ && a.slot_ == b.slot_ && a.generation_ == b.generation_ && a.get() != nullptr;
  }
  // What the handle reads as now against a pointer: a dead handle reads as null.
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  template <class>
  friend class Handle;

  const HandleTable* table_ = nullptr;  // null: empty
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
