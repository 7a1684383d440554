/*
 * Holds a handle table entry from construction to destruction, remembering its slot and
 * generation.
 */
#include "core/Object.h"

namespace engine {

Object::Object(HandleTable& table) : table_(&table) {
  HandleTable::Entry entry = table.add(*this);
  slot_ = entry.slot;
  generation_ = entry.generation;
}

Object::~Object() { table_->remove(slot_); }

}  // namespace engine
