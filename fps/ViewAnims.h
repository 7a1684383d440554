#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class PlayerWalker;

// The view's walking animation, on the aim pivot: unit-sized position and angle waves that the
// camera scales by AimSights' bob amounts. The waves run with the walker's steps (faster when
// sprinting, slower when crouched or prone) and settle back to zero when it stops.
//   camPosAnim: x sideways sway (one swing per two steps), y the up-down of each step, z unused.
//   camAngleAnim: x yaw wobble, y pitch nod, z roll, in the same rhythm.
class ViewAnims : public Component {
 public:
  // Settings, unchecked: one that is not finite makes the waves, and so the camera, NaN.
  float walkBobSpeed = 9.0f;     // radians of step phase per second at walking speed [Limit: >= 0]
  float sprintBobSpeed = 13.0f;  // radians per second while sprinting [Limit: >= 0]
  float slowBobSpeed = 6.0f;     // radians per second crouched or prone [Limit: >= 0]
  // Share of the waves gained or lost per second as the walker starts or stops. [Limit: > 0; 0
  // freezes the waves as they are]
  float settleSpeed = 6.0f;

  Vec3 camPosAnim{0.0f, 0.0f, 0.0f};
  Vec3 camAngleAnim{0.0f, 0.0f, 0.0f};
  float bobPhase = 0.0f;   // radians
  float bobWeight = 0.0f;  // 0..1, how much of the wave shows

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Handle<PlayerWalker> walker_;
};

}  // namespace engine
