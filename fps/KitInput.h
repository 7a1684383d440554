#pragma once

#include "core/Component.h"

namespace engine {

// The player's controls as the kit's units read them, copied from the world's Input once per
// frame. Sits on the player object and is created before the units that read it, so they all see
// this frame's values. A disabled KitInput keeps its last values (scripted play writes them).
class KitInput : public Component {
 public:
  // Move axes, -1..1: x strafes right, y walks forward.
  float moveX = 0.0f;
  float moveY = 0.0f;
  // Look deltas of this frame (pointer or touch pad), in input units.
  float lookX = 0.0f;
  float lookY = 0.0f;
  float leanAxis = 0.0f;  // -1 left .. 1 right

  bool toggleCameraPress = false;  // pressed this frame
  bool toggleCameraHold = false;
  bool fireHold = false;
  bool reloadPress = false;
  bool grenadeHold = false;
  bool meleePress = false;
  bool zoomHold = false;   // the aim control is held
  bool zoomPress = false;  // pressed this frame: toggles aiming down the sights
  bool sprintHold = false;
  bool crouchPress = false;
  bool pronePress = false;
  bool jumpPress = false;
  bool usePress = false;
  int slotPress = 0;             // the weapon slot (1 to 8) whose key was pressed this frame, 0 for none
  bool nextWeaponPress = false;  // the next carried weapon, pressed this frame

 protected:
  void onUpdate() override;
};

}  // namespace engine
