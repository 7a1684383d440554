/*
 * Turns SDL events into named keys, buttons and axes on Input, and finger events into calls on
 * TouchControls. handle() takes one event at a time and passes most of them straight on; the right
 * stick's position is only stored there, and pump() turns it into view movement each frame. At
 * most one controller is open at a time, and its handle belongs to this object.
 */
#include "window/SdlInput.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "input/Input.h"
#include "input/TouchControls.h"
#include "os/Screen.h"

namespace engine {

namespace {
// A share of full tilt. Values past it are not rescaled, so the output steps from 0 to 0.18: raw
// 5898 reads as 0, raw 5899 as 0.18.
constexpr float kDeadZone = 0.18f;

// SDL's key name in lower case, into a fixed buffer: no allocation per key.
std::string_view keyName(SDL_Keycode key, std::array<char, 32>& buffer) {
  // SDL gives an empty string, not null, for a key it has no name for, so the result is then an
  // empty view.
  const char* name = SDL_GetKeyName(key);
  std::size_t n = 0;
  // Stops at 31 characters to leave room for the terminator. The cast to unsigned matters because
  // `tolower` is undefined for negative values, which bytes of a non-ASCII name can be.
  for (; name[n] && n + 1 < buffer.size(); ++n)
    buffer[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
  buffer[n] = 0;
  // The view points into the caller's buffer, so it is good only until that buffer is reused or
  // gone.
  return {buffer.data(), n};
}

const char* mouseKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "mouse 0";
    case SDL_BUTTON_RIGHT: return "mouse 1";
    case SDL_BUTTON_MIDDLE: return "mouse 2";
    default: return nullptr;
  }
}

float stick(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  if (std::fabs(v) < kDeadZone) return 0.0f;
  // Raw -32768 divides to slightly below -1, hence the clamp.
  return std::clamp(v, -1.0f, 1.0f);
}

// Controller buttons to the game's named buttons.
const char* padButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Jump";
    case SDL_CONTROLLER_BUTTON_B: return "Crouch";
    case SDL_CONTROLLER_BUTTON_X: return "Reload";
    case SDL_CONTROLLER_BUTTON_Y: return "CameraToggle";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Sprint";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Use";
    case SDL_CONTROLLER_BUTTON_START: return "Pause";
    default: return nullptr;
  }
}
}  // namespace

SdlInput::SdlInput() {
  // Without controller support the object still works for the other devices, with `controller_`
  // left null.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      controller_ = SDL_GameControllerOpen(i);
      // The first controller that opens wins; one that fails to open does not end the search.
      if (controller_) break;
    }
  }
}

SdlInput::~SdlInput() {
  // The handle has to be closed before the subsystem that owns it shuts down.
  if (controller_) SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::handle(const SDL_Event& event, Input& input, TouchControls& touch, bool pointerCaptured) {
  std::array<char, 32> buffer{};
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives the finger's place as 0..1 of the window.
      const Screen& screen = touch.screen();
      const auto phase = event.type == SDL_FINGERDOWN ? TouchControls::Phase::Down
                         : event.type == SDL_FINGERUP ? TouchControls::Phase::Up
                                                      : TouchControls::Phase::Move;
      touch.finger(phase, static_cast<std::int64_t>(event.tfinger.fingerId),
                   event.tfinger.x * static_cast<float>(screen.width()),
                   event.tfinger.y * static_cast<float>(screen.height()));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so holding a key gives a single press.
      if (!event.key.repeat) input.setKey(keyName(event.key.keysym.sym, buffer), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) input.noteDevice(Input::Device::KeyboardMouse);
      // A release always goes through, so a press made while captured never sticks.
      if (const char* key = mouseKey(event.button.button);
          key && (pointerCaptured || event.type == SDL_MOUSEBUTTONUP)) {
        input.setKey(key, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.noteDevice(Input::Device::KeyboardMouse);
      if (pointerCaptured) {
        input.addAxisDelta("Mouse X", static_cast<float>(event.motion.xrel) * kMouseScale);
        // SDL counts y downwards; the sign makes upward motion positive, so 20 pixels up adds 2.0.
        input.addAxisDelta("Mouse Y", -static_cast<float>(event.motion.yrel) * kMouseScale);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      input.noteDevice(Input::Device::KeyboardMouse);
      input.addAxisDelta(Input::kScrollWheel, static_cast<float>(event.wheel.y) * kWheelScale);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases made while another window has the focus may not arrive here, so everything held
        // is let go now.
        touch.releaseAll();
        input.releaseAll();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, as SDL_GameControllerOpen wants; in the removal
      // event below it is an instance id, which is why that case compares ids.
      if (!controller_) controller_ = SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        // An unplugged controller sends no more releases, so a button held at that moment would
        // stay down.
        input.releaseAll();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.noteDevice(Input::Device::Controller);
      if (const char* name = padButton(event.cbutton.button))
        input.setButton(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      float v = stick(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.setAxis("Horizontal", v); break;
        // SDL's stick y grows downwards, so it is negated to make pushing forward positive.
        case SDL_CONTROLLER_AXIS_LEFTY: input.setAxis("Vertical", -v); break;
        // SDL reports an axis only when it changes. A stick held still sends nothing, so its
        // position is kept for pump() to apply.
        case SDL_CONTROLLER_AXIS_RIGHTX: lookX_ = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: lookY_ = -v; break;
        // Triggers rest at 0 and go up to 32767, so the press comes at raw 16384, about half way.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.setButton("Aim", v > 0.5f); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.setButton("Fire", v > 0.5f); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

void SdlInput::pump(Input& input, float realDeltaSeconds) {
  // Scaling by the frame's time keeps the turn independent of frame rate: full tilt adds 0.2 in a
  // 1/60 s frame and 12 over a second. It adds to the same axis as the mouse, so both can turn the
  // view in one frame.
  if (lookX_ != 0.0f) input.addAxisDelta("Mouse X", lookX_ * kStickLook * realDeltaSeconds);
  if (lookY_ != 0.0f) input.addAxisDelta("Mouse Y", lookY_ * kStickLook * realDeltaSeconds);
}

}  // namespace engine
