#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class LookInput;

// How the view and the weapon react to moving and turning, on the player object: the bob and roll
// amounts the camera applies, and the weapon's sideways and raise offsets, which lag behind the
// look (turning right swings the weapon left). The camera writes the weapon dip of a landing
// into gunDown, and in third person zeroes the offsets while the player stands.
class AimSights : public Component {
 public:
  Vec2 camPosBob{0.04f, 0.05f};           // metres per unit of ViewAnims' position wave (x, y)
  Vec3 camAngleBob{0.06f, 0.08f, 0.05f};  // degrees per frame-unit of its angle wave (x yaw, y pitch, z roll)
  float sprintStrafeRoll = 1.5f;          // roll (degrees at rest) per unit of strafe input, sprinting
  float walkStrafeRoll = 1.0f;            // the same, walking
  float lookRoll = 0.02f;                 // roll per metre of sideways offset, scaled by the camera
  float slowMotionLookRoll = 0.02f;
  float swimLookRoll = 0.01f;
  float rollReturnSpeed = 4.0f;  // how fast the view levels out (per second) [Limit: >= 0]
  float rollReturnSpeedSwim = 2.0f;
  float swayAmount = 0.002f;  // metres of offset per degree turned in a frame [Limit: >= 0, finite]
  float swayLimit = 0.06f;    // metres; the sway is clamped to +-swayLimit [Limit: >= 0]
  // Share of the way to the wanted sway gone per second. [Limit: >= 0; a frame's share is clamped
  // to 0..1]
  float swaySpeed = 8.0f;

  float sideOffset = 0.0f;   // metres, positive to the right
  float raiseOffset = 0.0f;  // metres, positive up
  float gunDown = 0.0f;      // metres the weapon dips (written by the camera)

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Handle<LookInput> look_;
  float lastPitch_ = 0.0f;
};

}  // namespace engine
