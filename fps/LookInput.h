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
  // Settings, unchecked: a sensitivity that is not finite turns the view to NaN.
  float sensitivity = 2.0f;       // degrees per input unit [Limit: > 0, finite]
  float sensitivityScale = 1.0f;  // below 1 while the view is zoomed in (written by PlayerCore) [Limit: 0..1]
  // Degrees, looking down and up; the pitch is clamped between them. [Limit: -90 <= pitchMin <=
  // pitchMax <= 90; a reversed pair holds it at one of the two]
  float pitchMin = -89.0f;
  float pitchMax = 89.0f;
  // Fraction of the recoil recovered per second. [Limit: >= 0; a frame's share is clamped to 0..1,
  // so a large value recovers it all in one frame]
  float recoilReturnSpeed = 6.0f;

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
