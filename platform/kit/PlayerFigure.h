#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class CameraControlBase;
class GameObject;
class PlayerCore;

// The player's visible body, seen only in third person. When it starts it registers itself with
// the main camera; each frame it shows its model while the camera is in third person and asks
// the camera not to orbit on its own (constantLooking) while the player aims or alwaysFaceAim.
class PlayerFigure : public Component {
 public:
  Handle<GameObject> model;      // shown in third person
  bool alwaysFaceAim = false;
  float lastFpSwitchTime = 0.0f; // game clock of the last switch back to first person (camera)

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Handle<CameraControlBase> camera_;
  Handle<PlayerCore> core_;
};

}  // namespace engine
