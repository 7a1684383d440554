#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/Object.h"
#include "core/Routine.h"
#include "core/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class DebugDraw;

// A piece of behaviour on one scene object. Override the hooks you need; the world calls them
// in the order written beside the frame loop (World.h). The base hooks are empty markers: an
// override must not call Component::onUpdate() and its kin, because the base versions tell the
// world that a component has no such step, and the world then stops calling it.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the scene, and not yet destroyed.
  bool isActiveAndEnabled() const { return live_; }
  bool hasStarted() const { return started_; }

  // ---- Delayed calls: a member function of this component, after some game seconds ----
  // The name (a string literal) is what tools show for the pending call.
  template <class T>
  void invoke(void (T::*method)(), float delaySeconds, const char* name = "");
  template <class T>
  bool isInvoking(void (T::*method)()) const;
  bool isInvoking() const;
  template <class T>
  void cancelInvoke(void (T::*method)());
  void cancelInvoke();

  // ---- Timed routines, owned by this component ----
  // Refused (empty handle, warning) while the object is not active in the scene.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle routine);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineHandle routine) const;

 protected:
  Component();

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() { dropHook(kUpdateHook); }
  virtual void onLateUpdate() { dropHook(kLateUpdateHook); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onGui() { dropHook(kGuiHook); }
  virtual void onDebugDraw(DebugDraw& /*draw*/) { dropHook(kDebugDrawHook); }

 private:
  friend class World;
  friend class GameObject;

  // Hook bits share a byte with the world's copy of live_ and started_ (see World::flagsOf).
  static constexpr std::uint8_t kUpdateHook = 1;
  static constexpr std::uint8_t kLateUpdateHook = 2;
  static constexpr std::uint8_t kGuiHook = 4;
  static constexpr std::uint8_t kDebugDrawHook = 8;

  void dropHook(std::uint8_t hook);

  // The handle table of the game of the object being given this component.
  static HandleTable& ownerTable();
  template <class T>
  static DelayedCallTarget makeTarget(void (T::*method)());
  Scheduler& scheduler() const;

  GameObject* owner_;
  std::size_t listIndex_ = 0;  // position in the world's creation-order list
  std::uint8_t hooks_ = kUpdateHook | kLateUpdateHook | kGuiHook | kDebugDrawHook;
  bool enabled_ = true;
  bool created_ = false;  // the creation hook has run
  bool live_ = false;     // onEnable has run without a matching onDisable
  bool started_ = false;
  bool destroyPending_ = false;
  bool startQueued_ = false;  // in the world's pending-start list, at startIndex_
  std::size_t startIndex_ = 0;
};

template <class T>
DelayedCallTarget Component::makeTarget(void (T::*method)()) {
  static_assert(std::is_base_of_v<Component, T>, "delayed calls take a member function of a component");
  static_assert(sizeof method <= sizeof(DelayedCallTarget::method), "member-function pointer too large");
  DelayedCallTarget target;
  std::memcpy(target.method, &method, sizeof method);
  target.thunk = [](Component& owner, const DelayedCallTarget& self) {
    void (T::*m)();
    std::memcpy(&m, self.method, sizeof m);
    (static_cast<T&>(owner).*m)();
  };
  return target;
}

template <class T>
void Component::invoke(void (T::*method)(), float delaySeconds, const char* name) {
  DelayedCallTarget target = makeTarget(method);
  target.name = name;
  scheduler().invoke(*this, target, delaySeconds);
}

template <class T>
bool Component::isInvoking(void (T::*method)()) const {
  DelayedCallTarget target = makeTarget(method);
  return scheduler().isInvoking(*this, &target);
}

template <class T>
void Component::cancelInvoke(void (T::*method)()) {
  DelayedCallTarget target = makeTarget(method);
  scheduler().cancelInvoke(*this, &target);
}

}  // namespace engine
