/*
 * Places the player by script and brings the walker, camera and look input into line with the new
 * pose.
 */
#include "fps/ScriptedMover.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/LookInput.h"
#include "fps/PlayerWalker.h"

namespace engine {

void ScriptedMover::moveTo(Vec3 position) {
  transform().setPosition(position);
  // Must follow the position change: resetMotion takes the current height as the fall's starting
  // point, so a downward teleport counts as no fall.
  if (PlayerWalker* walker = gameObject().getComponent<PlayerWalker>()) walker->resetMotion();
  if (CameraControlBase* camera = CameraControlBase::onMainCamera(world()))
    camera->movingTime = world().time().now;
}

void ScriptedMover::moveTo(Vec3 position, float yawDegrees) {
  moveTo(position);
  transform().setRotation(math::angleAxis(yawDegrees, math::kUp));
  if (LookInput* look = gameObject().getComponentInChildren<LookInput>(true)) look->inputYaw = yawDegrees;
}

}  // namespace engine
