#pragma once

#include "camera/CameraControl.h"
#include "platform/anim/AnimationController.h"
#include "tests/kit/PlayerRig.h"

namespace hunt::test {

// The player's rig of the kit's tests with the camera component on its main camera. The camera's
// animation has one state of 1 s ("CameraIdle", not looping), as in the level.
struct CameraRig : engine::test::PlayerRig {
  engine::AnimationController& animator = cameraObject.addComponent<engine::AnimationController>();
  CameraControl& control = cameraObject.addComponent<CameraControl>();

  explicit CameraRig(engine::Vec3 start = {0.0f, 0.0f, 0.0f}) : PlayerRig(start) {
    animator.addState("CameraIdle", 1.0f, false);
    control.playerObj = player;
  }
  engine::Vec3 cameraPosition() const { return cameraObject.transform().position(); }
  float now() const { return world.time().now; }
};

}  // namespace hunt::test
