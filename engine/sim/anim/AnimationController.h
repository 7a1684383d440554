#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"

namespace engine {

// A small state machine that drives an object's animation. Content adds states and transitions;
// game code sets integer parameters and triggers. Once a frame the current state advances by the
// game step x speed, then the first of its transitions whose condition holds (in the order they
// were added) moves it to the start of the target state. At most one transition per frame.
//
// Parameters are declared by addInteger/addTrigger or by the transitions that read them; setting an
// undeclared one warns once and is ignored. Names may be passed as text or as a parameterId().
class AnimationController : public Component {
 public:
  using ParameterId = std::uint32_t;

  // FNV-1a of the name; compute once and keep it to skip hashing in per-frame code.
  static constexpr ParameterId parameterId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
  }

  // ---- Content ----
  // The first state added is where the controller begins.
  void addState(std::string name, float lengthSeconds, bool loop);
  void addInteger(std::string_view name, int initial = 0);
  void addTrigger(std::string_view name);
  // Transitions naming a missing state are dropped with a warning.
  void addIntegerTransition(std::string_view from, std::string_view parameter, int value,
                            std::string_view to);
  // Taking it consumes the trigger.
  void addTriggerTransition(std::string_view from, std::string_view trigger, std::string_view to);
  // Taken once the state's normalised time reaches 1.
  void addExitTransition(std::string_view from, std::string_view to);

  // ---- Parameters ----
  void setInteger(std::string_view name, int value) { setInteger(parameterId(name), value, name); }
  void setInteger(ParameterId id, int value) { setInteger(id, value, {}); }
  int getInteger(std::string_view name) const { return getInteger(parameterId(name)); }
  int getInteger(ParameterId id) const;  // 0 when undeclared
  void setTrigger(std::string_view name) { setTrigger(parameterId(name), true, name); }
  void setTrigger(ParameterId id) { setTrigger(id, true, {}); }
  void resetTrigger(std::string_view name) { setTrigger(parameterId(name), false, name); }
  void resetTrigger(ParameterId id) { setTrigger(id, false, {}); }
  bool isTriggerSet(std::string_view name) const { return isTriggerSet(parameterId(name)); }
  bool isTriggerSet(ParameterId id) const;

  // ---- Playback ----
  // Jumps to the start of a state; false, with a warning, when there is none of that name.
  bool play(std::string_view state);
  void setSpeed(float speed);  // [Limit: >= 0]
  float speed() const { return speed_; }
  // Empty, 0 and 0 before any state is added.
  std::string_view currentStateName() const;
  float currentStateLength() const;
  // Seconds into the state over its length; past 1 once it has run through (a looping state's
  // whole part counts its loops). A state of length 0 reads 1 at once.
  float currentStateNormalizedTime() const;

 protected:
  void onUpdate() override;

 private:
  enum class ParameterKind : std::uint8_t { Integer, Trigger, Undeclared };
  struct Parameter {
    ParameterId id;
    ParameterKind kind;
    int value;  // a trigger's is 0 or 1
    std::string name;
  };
  struct State {
    std::string name;
    float length;
    bool loop;
  };
  enum class Condition : std::uint8_t { IntegerEquals, Trigger, Exit };
  struct Transition {
    int from;
    int to;
    Condition condition;
    ParameterId parameter;
    int value;
  };

  Parameter* findParameter(ParameterId id);
  const Parameter* findParameter(ParameterId id) const;
  Parameter& declare(std::string_view name, ParameterKind kind, int initial);
  void setInteger(ParameterId id, int value, std::string_view name);
  void setTrigger(ParameterId id, bool set, std::string_view name);
  Parameter* writable(ParameterId id, ParameterKind kind, std::string_view name);
  int findState(std::string_view name) const;
  void addTransition(std::string_view from, std::string_view to, Condition condition, ParameterId parameter,
                     int value);
  bool holds(const Transition& t) const;
  void enter(int state);

  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<Transition> transitions_;
  int current_ = -1;
  float seconds_ = 0.0f;
  float speed_ = 1.0f;
  // No transition from the current state held at the last look, none of them waits for the state
  // to end, and no parameter has changed since.
  bool settled_ = false;
};

}  // namespace engine
