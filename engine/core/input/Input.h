#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/World.h"

namespace engine {

// The player's input for one world, reached as world.service<Input>(): named axes and buttons
// that game code reads, and the keys and pointer they come from.
//
// Feeding and reading are split by the frame. Devices (the window's events, the console, tests)
// feed between frames or at any time; the state that components read is latched once, at the
// start of each frame (frame step 1, after the clocks), so every component of a frame sees the
// same values and an edge (pressed, released) lasts exactly that one frame. A press and release
// fed before the same frame still shows the press for one frame and the release on the next.
//
// One table maps devices to names (bindButton, bindAxis; the defaults below are the game's
// controls): a button is held while its own feed or any key bound to it is down; an axis is its
// held value (setAxis, kept until changed) plus this frame's deltas (addAxisDelta, the pointer
// and the wheel, gone after one frame) plus its keys (+1 positive, -1 negative), clamped to -1..1
// only when keys drive it. Unknown names read as 0 / false; feeding an unknown name is refused.
//
// Steady state allocates nothing: names are defined up front, keys on their first feed.
class Input final : public WorldService, public WorldSystem {
 public:
  static constexpr std::string_view kScrollWheel = "Mouse Scroll Wheel";  // this frame's wheel delta
  static constexpr int kWeaponSlots = 8;  // buttons "Weapon1" to "Weapon8", on the keys 1 to 8

  // The kind of device the player used last, so that on-screen touch controls show only while
  // fingers play: a key going down says keyboard and mouse, a finger says touch.
  enum class Device : std::uint8_t { None, KeyboardMouse, Touch, Controller };

  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- Reading (the state latched at the start of this frame) ----
  float getAxis(std::string_view name) const;
  bool getButton(std::string_view name) const;      // held
  bool getButtonDown(std::string_view name) const;  // pressed this frame
  bool getButtonUp(std::string_view name) const;    // released this frame
  bool getKey(std::string_view key) const;
  bool getKeyDown(std::string_view key) const;
  bool getKeyUp(std::string_view key) const;

  // ---- Feeding (takes effect at the next frame's latch) ----
  // False when no axis or button has that name, or the value is not a finite number (a NaN read
  // by every unit would put the player nowhere for good).
  bool setAxis(std::string_view name, float value);
  bool addAxisDelta(std::string_view name, float delta);
  bool setButton(std::string_view name, bool down);
  // Keys are open-ended names: the console's are one word ("space", "w", "shift", "mouse0"), the
  // window's are SDL's key names in lower case ("left shift", "mouse 0"). Every key is latched
  // each frame, so the table is bounded: a new name is refused (false) once it holds the world's
  // WorldLimits::inputNames names (at most kMaxKeys).
  static constexpr std::size_t kMaxKeys = 256;
  bool setKey(std::string_view key, bool down);
  // Everything up, every axis 0 (focus lost, scene reset by tests).
  void releaseAll();
  // A device was used now; setKey(key, true) notes the keyboard and mouse by itself.
  void noteDevice(Device device) { lastDevice_ = device; }
  Device lastDevice() const { return lastDevice_; }

  // ---- The device table ----
  void defineButton(std::string_view name);
  void defineAxis(std::string_view name);
  void bindButton(std::string_view name, std::string_view key);
  void bindAxis(std::string_view name, std::string_view positiveKey, std::string_view negativeKey);
  // The buttons and axes a key drives, in table order (none for a key nothing binds).
  std::vector<std::string_view> boundTo(std::string_view key) const;
  bool hasAxis(std::string_view name) const { return findAxis(name) >= 0; }
  bool hasButton(std::string_view name) const { return findButton(name) >= 0; }
  template <class F>
  void forEachAxis(F&& visit) const {
    for (const Axis& a : axes_) visit(std::string_view(a.name), a.value);
  }
  template <class F>
  void forEachButton(F&& visit) const {
    for (const Button& b : buttons_) visit(std::string_view(b.name), b.edges.held);
  }

  // Frame step 1.
  void beginFrame() override;

 private:
  struct Edges {
    bool device = false;  // what the feed says now
    bool downSinceLatch = false;
    bool held = false;
    bool pressed = false;
    bool released = false;
    void feed(bool down);
    void latch(bool extraHeld);
  };
  struct Key {
    std::string name;
    Edges edges;
  };
  struct Button {
    std::string name;
    Edges edges;
    std::vector<int> keys;  // indices into keys_
  };
  struct Axis {
    std::string name;
    float heldValue = 0.0f;
    float pendingDelta = 0.0f;
    float value = 0.0f;                    // latched
    std::vector<std::array<int, 2>> keys;  // positive, negative key indices (-1: none)
  };

  int findAxis(std::string_view name) const;
  int findButton(std::string_view name) const;
  int findKey(std::string_view key) const;
  int keyIndex(std::string_view key);  // adds the key when new; -1 when the table is full

  World* world_;
  Device lastDevice_ = Device::None;
  std::vector<Key> keys_;
  std::vector<Button> buttons_;
  std::vector<Axis> axes_;
};

}  // namespace engine
