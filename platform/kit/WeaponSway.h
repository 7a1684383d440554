#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace engine {

class AimSights;
class Camera;
class PlayerCore;
class PlayerWalker;
class Transform;

// Holds the weapon object in front of the main camera, after the camera has moved (late frame
// step): at restOffset in the camera's axes, plus its own sway against the walk (localSide,
// localRaise), plus AimSights' sideways and raise offsets and its landing dip. The camera
// disables it in third person, where the weapon only takes the camera's rotation. Aiming down the
// sights draws it in to aimOffset, under the line of sight.
class WeaponSway : public Component {
 public:
  Vec3 restOffset{0.2f, -0.25f, 0.45f};  // metres from the camera, in its axes
  Vec3 aimOffset{0.0f, -0.13f, 0.36f};   // the same, aiming down the sights
  float aimSpeed = 10.0f;     // per second
  float strafeSway = 0.02f;   // metres against a full strafe
  float bobSway = 0.01f;      // metres up and down with the steps
  float swaySpeed = 6.0f;     // per second
  Handle<AimSights> aimSights;        // found on the player when the weapon starts
  Handle<PlayerWalker> walker;

  float localSide = 0.0f;   // metres
  float localRaise = 0.0f;  // metres
  float aimBlend = 0.0f;    // 0 at the hip, 1 down the sights

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  Handle<Camera> camera_;
  Handle<PlayerCore> core_;
};

}  // namespace engine
