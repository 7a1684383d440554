#pragma once

#include "fps/HomingShot.h"

namespace hunt {

// A homing object: while switched on and given a target, it spins about its own z axis and flies
// towards the target; within 2 units it raises onReached (once per object), switches off its
// trail and deactivates its first child. It keeps following and spinning afterwards and is never
// removed by this component. A destroyed target leaves it where it is.
class bulletAction : public engine::HomingShot {
 public:
  static constexpr float kArrivalDistance = 2.0f;  // units
  static constexpr float kSpinDegreesPerSecond = 1000.0f;

  float speed = 90.0f;  // units per second
  bool ft = false;      // the target has been reached; never cleared

 protected:
  void onUpdate() override;
};

}  // namespace hunt
