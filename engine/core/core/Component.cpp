/*
 * Connects a component to its owner and, through it, to the world and the scheduler. The owner is
 * the object that GameObject::constructingOwner() names while the constructor runs, which
 * addComponent<T>() sets around construction. Afterwards, changes of hooks and of the enabled flag
 * are reported to the world, and delayed calls and routines go to the scheduler.
 */
#include "core/Component.h"

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

// The base is initialised first, so ownerTable() asserts that there is an owner before owner_ is
// read.
Component::Component() : Object(ownerTable()), owner_(GameObject::constructingOwner()) {}

HandleTable& Component::ownerTable() {
  GameObject* owner = GameObject::constructingOwner();
  ENGINE_ASSERT(owner, "components are created with GameObject::addComponent<T>(), not directly");
  return owner->world().context().handles();
}

Component::~Component() = default;

void Component::dropHook(std::uint8_t hook) {
  // Clears one bit and keeps the others: 15 without hook 2 becomes 13.
  hooks_ &= static_cast<std::uint8_t>(~hook);
  owner_->world().syncFlags(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

Scheduler& Component::scheduler() const { return owner_->world().scheduler(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->world().refreshLive(*this);
}

bool Component::isInvoking() const { return scheduler().isInvoking(*this, nullptr); }

void Component::cancelInvoke() { scheduler().cancelInvoke(*this, nullptr); }

RoutineHandle Component::startRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) {
    logWarning("cannot start a routine on '%s': the object is not active", owner_->name().c_str());
    return {};
  }
  return scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle routine) { scheduler().stop(routine); }

void Component::stopAllRoutines() { scheduler().stopAll(*this); }

bool Component::isRoutineRunning(RoutineHandle routine) const { return scheduler().isRunning(routine); }

}  // namespace engine
