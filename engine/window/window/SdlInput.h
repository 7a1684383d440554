#pragma once

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;
class TouchControls;

// Feeds the window's keyboard, mouse and game controller into the named input, through the one
// table of key names that Input binds (SDL's key names in lower case: "w", "left shift",
// "space", "escape"; mouse buttons "mouse 0" left, "mouse 1" right, "mouse 2" middle). Mouse
// motion feeds "Mouse X" and "Mouse Y" while the pointer is captured; the wheel feeds
// "Mouse Scroll Wheel". A controller's sticks and buttons feed the same names. Fingers go to the
// touch translator, in drawable pixels; the mouse events SDL makes up from them are left out, so
// a finger is never also a mouse.
class SdlInput {
 public:
  static constexpr float kMouseScale = 0.1f;  // axis units per pixel of motion
  static constexpr float kWheelScale = 0.1f;  // axis units per notch
  static constexpr float kStickLook = 12.0f;  // look axis units per second at full tilt

  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Mouse clicks go to the interface instead while the pointer is free, so they are not fed.
  void handle(const SDL_Event& event, Input& input, TouchControls& touch, bool pointerCaptured);
  // Once a frame: the right stick turns the view at a rate, so it adds per frame.
  void pump(Input& input, float realDeltaSeconds);

 private:
  _SDL_GameController* controller_ = nullptr;
  float lookX_ = 0.0f, lookY_ = 0.0f;
};

}  // namespace engine
