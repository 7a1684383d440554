/*
 * Turns fed device state into per-frame input that game code reads by name. Feeding calls only
 * store raw state: a device flag for keys and buttons, a held value and a pending delta for axes.
 * Once per frame the world calls beginFrame, which latches keys first, then buttons and axes
 * computed from those keys, so the getters give the same answer for the whole frame. Buttons and
 * axes refer to their keys by index into one shared key table, which grows as new key names are
 * bound or fed.
 */
#include "input/Input.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

Input::Input(World& world) : world_(&world) {
  // The game's controls. Touch controls and the console feed the same names directly.
  keys_.reserve(world.limits().inputNames);
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Lean"}) defineAxis(axis);
  defineAxis(kScrollWheel);
  bindAxis("Horizontal", "d", "a");
  bindAxis("Horizontal", "right", "left");
  bindAxis("Vertical", "w", "s");
  bindAxis("Vertical", "up", "down");
  // Lean on Q and X: E is use and C the screenshot key, so the lean clashes with nothing.
  bindAxis("Lean", "x", "q");
  // Each button's keys: the console's one-word names ("shift", "ctrl", "mouse0") and the window's,
  // which are SDL's key names in lower case ("left shift", "right ctrl", "mouse 0").
  const struct {
    const char* name;
    std::initializer_list<const char*> keys;
  } buttons[] = {
      {"Fire", {"mouse0", "mouse 0"}},
      {"Aim", {"mouse1", "mouse 1"}},
      {"Sprint", {"shift", "left shift", "right shift"}},
      {"Crouch", {"ctrl", "left ctrl", "right ctrl"}},
      {"Prone", {"z"}},
      {"Jump", {"space"}},
      {"Use", {"e"}},
      {"Grenade", {"g"}},
      {"Melee", {"b"}},
      {"CameraToggle", {"v"}},
      {"Reload", {"r"}},
      {"Pause", {"escape"}},
      // The next carried weapon, for the touch controls' switch button; keys pick a slot instead.
      {"NextWeapon", {}},
  };
  for (const auto& b : buttons) {
    defineButton(b.name);
    for (const char* key : b.keys) bindButton(b.name, key);
  }
  // Slot 3, for example, gives button "Weapon3" on key "3". The name is built from a single digit,
  // which holds for slots 1 to 9.
  for (int slot = 1; slot <= kWeaponSlots; ++slot) {
    const char name[] = {'W', 'e', 'a', 'p', 'o', 'n', static_cast<char>('0' + slot), '\0'};
    const char key[] = {static_cast<char>('0' + slot), '\0'};
    defineButton(name);
    bindButton(name, key);
  }
  // From here the world holds a pointer to this object and calls beginFrame through it, so the
  // destructor has to take it out again.
  world.addSystem(*this);
}

Input::~Input() { world_->removeSystem(*this); }

// ---- Edges ----------------------------------------------------------------------------------

void Input::Edges::feed(bool down) {
  // Only a change from up to down counts as a press, so repeated down events from a held key add
  // nothing.
  if (down && !device) downSinceLatch = true;
  device = down;
}

// Derives the frame's edges by comparing the new state with the last latched one. A tap fed as
// down then up before a frame gives pressed and held in that frame, and released in the next. A
// release and new press between two frames leaves held true and shows no edge at all.
void Input::Edges::latch(bool extraHeld) {
  // A press that came and went between two frames still holds for one frame.
  bool next = device || downSinceLatch || extraHeld;
  downSinceLatch = false;
  pressed = next && !held;
  released = !next && held;
  held = next;
}

void Input::beginFrame() {
  // Keys must latch before the loops below, which read their held state; otherwise buttons and
  // axes would lag their keys by one frame.
  for (Key& k : keys_) k.edges.latch(false);
  for (Button& b : buttons_) {
    bool keyHeld = false;
    // One held key is enough. Moving from one bound key to another without a gap keeps the button
    // held, with no second press.
    for (int k : b.keys) keyHeld = keyHeld || keys_[static_cast<std::size_t>(k)].edges.held;
    b.edges.latch(keyHeld);
  }
  for (Axis& a : axes_) {
    float keyValue = 0.0f;
    for (const auto& [positive, negative] : a.keys) {
      if (positive >= 0 && keys_[static_cast<std::size_t>(positive)].edges.held) keyValue += 1.0f;
      if (negative >= 0 && keys_[static_cast<std::size_t>(negative)].edges.held) keyValue -= 1.0f;
    }
    float value = a.heldValue + a.pendingDelta;
    // Clamped only when keys contribute: "d" and "right" together sum to 2 and give 1, and a fed
    // 0.5 plus one key also gives 1. Without keys, or when opposite keys cancel, the fed value
    // passes unclamped, so mouse deltas can exceed 1.
    if (keyValue != 0.0f) value = std::clamp(value + keyValue, -1.0f, 1.0f);
    a.value = value;
    // A delta counts for one frame only, while heldValue stays until it is set again.
    a.pendingDelta = 0.0f;
  }
}

// ---- Reading --------------------------------------------------------------------------------

float Input::getAxis(std::string_view name) const {
  int i = findAxis(name);
  return i < 0 ? 0.0f : axes_[static_cast<std::size_t>(i)].value;
}

bool Input::getButton(std::string_view name) const {
  int i = findButton(name);
  return i >= 0 && buttons_[static_cast<std::size_t>(i)].edges.held;
}

bool Input::getButtonDown(std::string_view name) const {
  int i = findButton(name);
  return i >= 0 && buttons_[static_cast<std::size_t>(i)].edges.pressed;
}

bool Input::getButtonUp(std::string_view name) const {
  int i = findButton(name);
  return i >= 0 && buttons_[static_cast<std::size_t>(i)].edges.released;
}

bool Input::getKey(std::string_view key) const {
  int i = findKey(key);
  return i >= 0 && keys_[static_cast<std::size_t>(i)].edges.held;
}

bool Input::getKeyDown(std::string_view key) const {
  int i = findKey(key);
  return i >= 0 && keys_[static_cast<std::size_t>(i)].edges.pressed;
}

bool Input::getKeyUp(std::string_view key) const {
  int i = findKey(key);
  return i >= 0 && keys_[static_cast<std::size_t>(i)].edges.released;
}

// ---- Feeding --------------------------------------------------------------------------------

bool Input::setAxis(std::string_view name, float value) {
  int i = findAxis(name);
  // A NaN or infinity is refused here because heldValue persists and would spoil every later
  // frame's value.
  if (i < 0 || !std::isfinite(value)) return false;
  axes_[static_cast<std::size_t>(i)].heldValue = value;
  return true;
}

bool Input::addAxisDelta(std::string_view name, float delta) {
  int i = findAxis(name);
  if (i < 0 || !std::isfinite(delta)) return false;
  // Adds up, so several movements fed between two frames all count in the next one.
  axes_[static_cast<std::size_t>(i)].pendingDelta += delta;
  return true;
}

bool Input::setButton(std::string_view name, bool down) {
  int i = findButton(name);
  if (i < 0) return false;
  buttons_[static_cast<std::size_t>(i)].edges.feed(down);
  return true;
}

bool Input::setKey(std::string_view key, bool down) {
  // Unlike setButton and setAxis, an unknown name is added to the table; false means the table is
  // full.
  int i = keyIndex(key);
  if (i < 0) return false;
  if (down) lastDevice_ = Device::KeyboardMouse;
  keys_[static_cast<std::size_t>(i)].edges.feed(down);
  return true;
}

// Takes effect at the next beginFrame, where whatever was held reports its release. A press fed
// since the last latch isn't erased and still shows for one frame.
void Input::releaseAll() {
  for (Key& k : keys_) k.edges.feed(false);
  for (Button& b : buttons_) b.edges.feed(false);
  for (Axis& a : axes_) {
    a.heldValue = 0.0f;
    a.pendingDelta = 0.0f;
  }
}

// ---- The device table -----------------------------------------------------------------------

void Input::defineButton(std::string_view name) {
  // Defining a name again keeps the existing button with its keys and state.
  if (findButton(name) < 0) buttons_.push_back(Button{std::string(name), {}, {}});
}

void Input::defineAxis(std::string_view name) {
  if (findAxis(name) < 0) axes_.push_back(Axis{std::string(name), 0.0f, 0.0f, 0.0f, {}});
}

void Input::bindButton(std::string_view name, std::string_view key) {
  defineButton(name);
  int k = keyIndex(key);
  ENGINE_ASSERT(k >= 0, "bindButton: the key table is full (Input::kMaxKeys)");
  buttons_[static_cast<std::size_t>(findButton(name))].keys.push_back(k);
}

// Lists buttons first, then axes. The views point into the names stored here, so they are for
// immediate use, not for keeping across new definitions.
std::vector<std::string_view> Input::boundTo(std::string_view key) const {
  std::vector<std::string_view> names;
  int k = findKey(key);
  if (k < 0) return names;
  for (const Button& b : buttons_) {
    if (std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) names.emplace_back(b.name);
  }
  for (const Axis& a : axes_) {
    for (const auto& [positive, negative] : a.keys) {
      if (positive == k || negative == k) {
        names.emplace_back(a.name);
        // An axis is listed once even if the key appears in several of its pairs.
        break;
      }
    }
  }
  return names;
}

void Input::bindAxis(std::string_view name, std::string_view positiveKey, std::string_view negativeKey) {
  defineAxis(name);
  // An empty key name leaves that side unbound, stored as -1, which beginFrame skips.
  int positive = positiveKey.empty() ? -1 : keyIndex(positiveKey);
  int negative = negativeKey.empty() ? -1 : keyIndex(negativeKey);
  ENGINE_ASSERT((positive >= 0 || positiveKey.empty()) && (negative >= 0 || negativeKey.empty()),
                "bindAxis: the key table is full (Input::kMaxKeys)");
  axes_[static_cast<std::size_t>(findAxis(name))].keys.push_back({positive, negative});
}

int Input::findAxis(std::string_view name) const {
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    if (axes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Input::findButton(std::string_view name) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Looks up without adding, so asking about an unknown key takes no room in the table. The match is
// exact, case included.
int Input::findKey(std::string_view key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].name == key) return static_cast<int>(i);
  }
  return -1;
}

// Finds the key or appends it, returning -1 when the table is full. Entries are only appended, so
// the indices stored in buttons and axes stay valid.
int Input::keyIndex(std::string_view key) {
  int i = findKey(key);
  if (i >= 0) return i;
  if (keys_.size() >= world_->limits().inputNames) {
    // Each refusal is counted, but only the first one logs. With a limit of 256, the 257th
    // distinct name is the first refused.
    if (world_->noteLimitReached(Capacity::InputNames)) {
      logWarning("the input table is full (%zu names, WorldLimits::inputNames); '%.*s' is refused",
                 keys_.size(), static_cast<int>(key.size()), key.data());
    }
    return -1;
  }
  keys_.push_back(Key{std::string(key), {}});
  return static_cast<int>(keys_.size() - 1);
}

}  // namespace engine
