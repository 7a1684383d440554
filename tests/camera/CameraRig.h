#pragma once

#include "anim/AnimationController.h"
#include "camera/CameraControl.h"
#include "fps/WeaponUnit.h"
#include "tests/fps/PlayerRig.h"

namespace hunt::test {

// The player's rig of the kit's tests with the camera component on its main camera. The camera's
// animation has one state of 1 s ("CameraIdle", not looping), as in the level; the weapon object
// carries one weapon (slot 1), the shoulder offset is the level's.
struct CameraRig : engine::test::PlayerRig {
  engine::AnimationController& animator = cameraObject.addComponent<engine::AnimationController>();
  CameraControl& control = cameraObject.addComponent<CameraControl>();
  engine::WeaponUnit& weapon =
      world.createObject("Rifle", &weapons.transform()).addComponent<engine::WeaponUnit>();

  explicit CameraRig(engine::Vec3 start = {0.0f, 0.0f, 0.0f}) : PlayerRig(start) {
    animator.addState("CameraIdle", 1.0f, false);
    control.playerObj = player;
    control.offset = {0.45f, 1.4f};
  }
  // The camera toggle: pressed and held this frame.
  void pressToggle() {
    input.toggleCameraPress = true;
    input.toggleCameraHold = true;
    frames(1);
    input.toggleCameraPress = false;
  }
  void releaseToggle() { input.toggleCameraHold = false; }
  // A press held for one frame and released.
  void tapToggle() {
    pressToggle();
    releaseToggle();
    frames(1);
  }
  engine::Vec3 cameraPosition() const { return cameraObject.transform().position(); }
  float now() const { return world.time().now; }
};

}  // namespace hunt::test
