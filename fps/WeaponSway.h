#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class AimSights;
class Camera;
class PlayerArsenal;
class PlayerCore;
class PlayerWalker;
class Transform;

// Holds the weapon object in front of the main camera, after the camera has moved (late frame
// step): at restOffset in the camera's axes, plus its own sway against the walk (localSide,
// localRaise), plus AimSights' sideways and raise offsets and its landing dip. Aiming down the
// sights draws it in to aimOffset, centred under the line of sight, as far as PlayerCore's
// aimAmount has eased (moved by the weapon's own sightsShift), and the sway shrinks to aimSway of itself so
// the sights hold still; a scoped weapon stays where it is, out of sight behind the scope. The camera
// disables it in third person, where the weapon only takes the camera's rotation.
class WeaponSway : public Component {
 public:
  Vec3 restOffset{0.2f, -0.25f, 0.45f};  // metres from the camera, in its axes
  // The same, aiming down the sights: the receiver's rear stays beyond the near clip plane and its
  // top and barrel lead up towards the crosshair.
  Vec3 aimOffset{0.0f, -0.1f, 0.55f};
  float aimSway = 0.3f;      // share of the sway left at the sights [Limit: 0..1]
  float strafeSway = 0.02f;  // metres against a full strafe [Limit: >= 0, finite]
  float bobSway = 0.01f;     // metres up and down with the steps [Limit: >= 0, finite]
  // Share of the way to the wanted sway gone per second. [Limit: >= 0; a frame's share is clamped
  // to 0..1]
  float swaySpeed = 6.0f;
  Handle<AimSights> aimSights;  // found on the player when the weapon starts
  Handle<PlayerWalker> walker;
  Handle<PlayerCore> core;  // the player whose aim draws the weapon in

  float localSide = 0.0f;   // metres
  float localRaise = 0.0f;  // metres
  float aimBlend = 0.0f;    // 0 at the hip, 1 down the sights (this frame's)

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  Handle<Camera> camera_;
  Handle<PlayerArsenal> arsenal_;
};

}  // namespace engine
