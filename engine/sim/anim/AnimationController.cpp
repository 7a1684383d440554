/*
 * Runs a per-object state machine: content fills lists of states, parameters and transitions, then
 * onUpdate advances the clock of the current state and takes the first transition out of it that
 * holds. States are referred to by index, which stays valid because none is ever removed. Changing
 * a parameter, adding a transition or entering a state clears settled_, and while it is set
 * onUpdate skips the scan. States must be added before the transitions that name them, since
 * addTransition resolves names at once.
 */
#include "anim/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

void AnimationController::addState(std::string name, float lengthSeconds, bool loop) {
  ENGINE_ASSERT(std::isfinite(lengthSeconds), "a state's length must be a finite number");
  if (findState(name) >= 0) {
    logWarning("animation state '%s' on '%s' is added twice; keeping the first", name.c_str(),
               gameObject().name().c_str());
    return;
  }
  // A negative length is stored as 0, and such a state counts as run through as soon as it is
  // entered.
  states_.push_back({std::move(name), std::max(0.0f, lengthSeconds), loop});
  // current_ is -1 only until this runs, so later states wait for a transition or play().
  if (current_ < 0) enter(0);
}

AnimationController::Parameter* AnimationController::findParameter(ParameterId id) {
  for (Parameter& p : parameters_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const AnimationController::Parameter* AnimationController::findParameter(ParameterId id) const {
  return const_cast<AnimationController*>(this)->findParameter(id);
}

// Finds or creates the parameter with this name's id. The first declaration fixes the kind and the
// initial value: a repeat leaves the value alone, so addInteger with 3 after a transition that
// reads the same name leaves it at 0. The returned reference holds only until parameters_ next
// grows.
AnimationController::Parameter& AnimationController::declare(std::string_view name, ParameterKind kind,
                                                             int initial) {
  ParameterId id = parameterId(name);
  if (Parameter* existing = findParameter(id)) {
    // The id is a 32-bit hash, so two names can collide and would then share one value. An entry
    // made from a bare id has no name to compare.
    ENGINE_ASSERT(existing->name.empty() || existing->name == name,
                  "two animation parameter names share an id; rename one");
    // A write that came before the declaration left a placeholder here. It turns into a real
    // parameter with the initial value; the value written earlier stays ignored.
    if (existing->kind == ParameterKind::Undeclared) {
      *existing = {id, kind, initial, std::string(name)};
      settled_ = false;
    }
    if (existing->kind != kind) {
      logWarning("animation parameter '%s' on '%s' is used both as an integer and as a trigger",
                 existing->name.c_str(), gameObject().name().c_str());
    }
    return *existing;
  }
  settled_ = false;
  parameters_.push_back({id, kind, initial, std::string(name)});
  return parameters_.back();
}

void AnimationController::addInteger(std::string_view name, int initial) {
  declare(name, ParameterKind::Integer, initial);
}

void AnimationController::addTrigger(std::string_view name) { declare(name, ParameterKind::Trigger, 0); }

// Finds the parameter for setInteger and setTrigger, or returns null when the write must be
// dropped. The pointer leads into parameters_, so use it before another parameter is added.
AnimationController::Parameter* AnimationController::writable(ParameterId id, ParameterKind kind,
                                                              std::string_view name) {
  Parameter* p = findParameter(id);
  if (p && p->kind == kind) return p;
  if (p && p->kind == ParameterKind::Undeclared) return nullptr;  // already warned about
  const char* what = kind == ParameterKind::Integer ? "integer" : "trigger";
  std::string shown = name.empty() ? "#" + std::to_string(id) : std::string(name);
  if (p) {
    logWarning("animation parameter '%s' on '%s' is not an %s", shown.c_str(), gameObject().name().c_str(),
               what);
    return nullptr;
  }
  logWarning("animation controller on '%s' has no %s '%s'", gameObject().name().c_str(), what, shown.c_str());
  // This placeholder limits the warning to one per id, because the next write finds it and returns
  // early. Its kind matches neither getter, so reads still give 0 or false.
  parameters_.push_back({id, ParameterKind::Undeclared, 0, std::string(name)});
  return nullptr;
}

void AnimationController::setInteger(ParameterId id, int value, std::string_view name) {
  if (Parameter* p = writable(id, ParameterKind::Integer, name)) {
    // Writing the value it already has keeps settled_, so setting a parameter every frame does not
    // force a new scan.
    if (p->value != value) settled_ = false;
    p->value = value;
  }
}

void AnimationController::setTrigger(ParameterId id, bool set, std::string_view name) {
  if (Parameter* p = writable(id, ParameterKind::Trigger, name)) {
    if (p->value != (set ? 1 : 0)) settled_ = false;
    p->value = set ? 1 : 0;
  }
}

int AnimationController::getInteger(ParameterId id) const {
  const Parameter* p = findParameter(id);
  return p && p->kind == ParameterKind::Integer ? p->value : 0;
}

bool AnimationController::isTriggerSet(ParameterId id) const {
  const Parameter* p = findParameter(id);
  return p && p->kind == ParameterKind::Trigger && p->value != 0;
}

int AnimationController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimationController::addTransition(std::string_view from, std::string_view to, Condition condition,
                                        ParameterId parameter, int value) {
  int fromIndex = findState(from);
  int toIndex = findState(to);
  if (fromIndex < 0 || toIndex < 0) {
    logWarning("animation transition '%.*s' -> '%.*s' on '%s' names a missing state; dropped",
               static_cast<int>(from.size()), from.data(), static_cast<int>(to.size()), to.data(),
               gameObject().name().c_str());
    return;
  }
  transitions_.push_back({fromIndex, toIndex, condition, parameter, value});
  settled_ = false;
}

void AnimationController::addIntegerTransition(std::string_view from, std::string_view parameter, int value,
                                               std::string_view to) {
  // Declared before the state names are checked, so the parameter exists even if the transition is
  // then dropped.
  declare(parameter, ParameterKind::Integer, 0);
  addTransition(from, to, Condition::IntegerEquals, parameterId(parameter), value);
}

void AnimationController::addTriggerTransition(std::string_view from, std::string_view trigger,
                                               std::string_view to) {
  declare(trigger, ParameterKind::Trigger, 0);
  addTransition(from, to, Condition::Trigger, parameterId(trigger), 0);
}

void AnimationController::addExitTransition(std::string_view from, std::string_view to) {
  addTransition(from, to, Condition::Exit, 0, 0);
}

// Enters the state whatever the transitions say; naming the current state restarts it. Parameters
// and set triggers keep their values, so a transition may leave the new state at the next update.
bool AnimationController::play(std::string_view state) {
  int index = findState(state);
  if (index < 0) {
    logWarning("animation controller on '%s' has no state '%.*s'", gameObject().name().c_str(),
               static_cast<int>(state.size()), state.data());
    return false;
  }
  enter(index);
  return true;
}

void AnimationController::setSpeed(float speed) {
  ENGINE_ASSERT(std::isfinite(speed) && speed >= 0.0f, "an animation speed must be finite and >= 0");
  speed_ = speed;
}

std::string_view AnimationController::currentStateName() const {
  return current_ < 0 ? std::string_view() : std::string_view(states_[current_].name);
}

float AnimationController::currentStateLength() const {
  return current_ < 0 ? 0.0f : states_[current_].length;
}

float AnimationController::currentStateNormalizedTime() const {
  if (current_ < 0) return 0.0f;
  float length = states_[current_].length;
  // With a length of 2 and 3 seconds gone this gives 1.5. Length 0 is answered apart, as it cannot
  // be divided by.
  return length > 0.0f ? seconds_ / length : 1.0f;
}

bool AnimationController::holds(const Transition& t) const {
  switch (t.condition) {
    case Condition::IntegerEquals: return getInteger(t.parameter) == t.value;
    case Condition::Trigger: return isTriggerSet(t.parameter);
    case Condition::Exit: return currentStateNormalizedTime() >= 1.0f;
  }
  return false;
}

// Time past the old state's end is not carried over. settled_ must be cleared because it spoke for
// the old state's transitions.
void AnimationController::enter(int state) {
  current_ = state;
  seconds_ = 0.0f;
  settled_ = false;
}

// With a step of 0.1, speed 2 and a state of length 0.5, the clock reads 0.2, 0.4, then 0.6, so an
// exit transition is taken on the third update.
void AnimationController::onUpdate() {
  if (current_ < 0) return;
  seconds_ += world().time().deltaSeconds * speed_;
  // Unchanged parameters leave every transition as it was last frame, unless one waits for the
  // state to run out: then nothing needs looking at.
  if (settled_) return;
  bool timed = false;
  for (const Transition& t : transitions_) {
    if (t.from != current_) continue;
    // Noted before the condition is tested: an exit transition comes to hold through time alone,
    // with no parameter changing, so the controller must not settle while one is pending.
    timed = timed || t.condition == Condition::Exit;
    if (!holds(t)) continue;
    // holds() has just found this trigger set, so the lookup cannot return null. A trigger that no
    // taken transition reads stays set for a later state.
    if (t.condition == Condition::Trigger) findParameter(t.parameter)->value = 0;
    enter(t.to);
    return;
  }
  settled_ = !timed;
}

}  // namespace engine
