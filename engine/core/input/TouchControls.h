#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/GameObject.h"
#include "core/Object.h"
#include "core/World.h"

namespace engine {

class Input;
class Screen;

// Touch as an input device, reached as world.service<TouchControls>(): fingers in screen pixels
// (top-left origin, y down) become the same named axes and buttons that keys and the mouse feed.
// The window hands it SDL's finger events and the console its `touch` lines, so both go one path.
//
// What a finger does is decided when it goes down, in this order:
// - on a shown on-screen button: holds that button until the finger lifts;
// - on a pressable widget (the tapper says so): presses it, as a click would;
// - on the left half where the level's stick is shown: the stick, "Horizontal" and "Vertical";
// - anywhere else while a level plays: looks ("Mouse X", "Mouse Y"), and a second looking finger
//   turns the pair into a pinch, whose spread feeds "Mouse Scroll Wheel".
// Drags are measured in screen heights, so a swipe turns the view as far at 640 x 360 as at
// 2400 x 1080; the layout is sized against the screen height too.
//
// The controls show while the last device used was a finger (or always, when forced), and the
// level's part of them only while a level's controls are set and no panel covers the screen.
// Fingers live in fixed slots; feeding and reading allocate nothing.
class TouchControls final : public WorldService {
 public:
  static constexpr int kMaxFingers = 10;
  // Look axis units per screen height of drag: a drag across the whole height turns 120 degrees
  // at the view's 2 degrees per unit, close to the mouse's 0.1 units per pixel at 720 pixels.
  static constexpr float kLookPerScreenHeight = 60.0f;
  // Wheel units per screen height that two fingers spread apart (a wheel notch is 0.1).
  static constexpr float kPinchPerScreenHeight = 1.0f;
  static constexpr float kStickDeadZone = 0.1f;  // of the stick's reach
  static constexpr float kHitSlop = 1.2f;        // a button takes a finger this far out, in radii

  enum class Phase : std::uint8_t { Down, Move, Up };
  enum class Role : std::uint8_t { None, Button, Tap, Stick, Look, Pinch };
  static std::string_view toString(Role role);
  enum class Corner : std::uint8_t { BottomLeft, BottomRight, TopRight };

  // One on-screen button: the named input button it holds, its label, its place (screen heights
  // from a corner to its centre) and size.
  struct Control {
    std::string_view button;
    std::string_view label;
    Corner corner;
    float dx, dy, radius;
    bool runOnly;  // shown only where the level shows its run button
  };
  struct Circle {
    float x = 0.0f, y = 0.0f, radius = 0.0f;  // pixels
    bool contains(float px, float py, float scale = 1.0f) const;
  };

  explicit TouchControls(World& world);
  // The screen the fingers are on: the world's game's.
  Screen& screen() const { return screen_; }

  // One finger event. Ids are the device's own; an unknown id on Move or Up, a Down beyond
  // kMaxFingers fingers, or a position that is not finite does nothing (Role::None).
  Role finger(Phase phase, std::int64_t id, float x, float y);
  // Lifts every finger and lets go of what they held (focus lost).
  void releaseAll();

  // The level's stick and run widgets: the stick and the level's buttons play while a stick
  // object is set and alive; the stick itself and the run button while their own object is
  // active. Empty handles (the menu) leave only taps.
  void setLevelWidgets(Handle<GameObject> stick, Handle<GameObject> run);
  // The front end's word that a panel, an ad or a dead player's screen is up: fingers only tap.
  void setPanelsUp(bool up) { panelsUp_ = up; }
  // Shows the controls whatever device was used last (the app's --touch).
  void setForced(bool forced) { forced_ = forced; }
  bool forced() const { return forced_; }
  // Presses the widget at a pixel, as a click would; true when there was one. The window's
  // widget painter answers; without one (headless) fingers tap nothing.
  using Tapper = std::function<bool(float x, float y)>;
  void setTapper(Tapper tapper) { tapper_ = std::move(tapper); }

  // ---- What shows (for drawing and the console) ----
  bool shown() const;               // the last device was a finger, or forced
  bool levelControlsShown() const;  // shown, a level plays and no panel is up
  bool stickShown() const;
  bool controlShown(std::size_t index) const;
  bool controlHeld(std::size_t index) const { return held_[index] > 0; }
  std::span<const Control> controls() const;
  Circle controlCircle(std::size_t index) const;
  Circle stickBase() const;
  Circle stickKnob() const;  // where the stick's finger holds it, or at rest
  int fingersDown() const;
  float stickX() const { return stickX_; }
  float stickY() const { return stickY_; }

 private:
  struct Finger {
    bool down = false;
    std::int64_t id = 0;
    Role role = Role::None;
    int control = -1;
    float x = 0.0f, y = 0.0f;
  };

  Finger* find(std::int64_t id);
  Finger* freeSlot();
  Finger* other(const Finger& self, Role role);  // another finger down in that role
  Role begin(Finger& f);
  void move(Finger& f, float x, float y);
  void end(Finger& f);
  void feedStick(float x, float y);
  float screenWidth() const;
  float screenHeight() const;
  // Screen heights on a landscape screen; on a narrower one (a phone held upright) the height of a
  // 16:9 screen as wide, so the thumbs' clusters keep their shape and stay apart and on screen.
  float layoutUnit() const;
  bool levelPlays() const;

  Input& input_;
  Screen& screen_;
  std::array<Finger, kMaxFingers> fingers_{};
  std::array<int, 16> held_{};  // fingers on each control
  Handle<GameObject> stick_;
  Handle<GameObject> run_;
  Tapper tapper_;
  float pinchSpread_ = 0.0f;  // pixels between the pinching fingers at the last feed
  float stickX_ = 0.0f, stickY_ = 0.0f;
  bool panelsUp_ = false;
  bool forced_ = false;
};

}  // namespace engine
