#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class KitInput;

// The player's view rotation, on the aim pivot (the camera's parent, a child of the player).
// Each frame it adds this frame's look input to its yaw and pitch; in first person it turns the
// player body to the yaw and the pivot to the pitch and recoil. In third person (thirdPerson set
// by the camera) the camera places the pivot itself, and while it orbits on its own (idleOrbit)
// the body does not turn either.
class LookInput : public Component {
 public:
  float sensitivity = 2.0f;        // degrees per input unit
  float sensitivityScale = 1.0f;   // below 1 while the view is zoomed in (written by PlayerCore)
  float pitchMin = -89.0f;         // degrees, looking down
  float pitchMax = 89.0f;          // degrees, looking up
  float recoilReturnSpeed = 6.0f;  // fraction of the recoil recovered per second

  float inputYaw = 0.0f;       // degrees, positive turns right
  float inputPitch = 0.0f;     // degrees, signed, positive up
  float recoilPitch = 0.0f;    // degrees, positive up
  float recoilYaw = 0.0f;      // degrees
  float yawDelta = 0.0f;       // degrees turned this frame
  float lastMovedTime = 0.0f;  // game clock of the last look input
  Quat yawRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat pitchRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the body's rotation it turns from
  bool thirdPerson = false;
  bool idleOrbit = false;

  // Degrees the view turns per input unit now.
  float turnSensitivity() const { return sensitivity * sensitivityScale; }
  // Kicks the view up (and sideways) by a shot's recoil; it returns over time.
  void addRecoil(float pitchDegrees, float yawDegrees);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Handle<KitInput> input_;
};

}  // namespace engine
