/*
 * Checks each frame whether the main camera is inside a box centred on this object and passes the
 * result to the camera's control only when it changes. The box keeps to the world axes whatever
 * the object's rotation.
 */
#include "platform/kit/WaterZone.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/CameraControlBase.h"
#include "platform/render/Camera.h"

namespace engine {

void WaterZone::onUpdate() {
  if (!camera_) camera_ = Camera::main(world());
  Camera* camera = camera_.get();
  if (!camera) return;
  Vec3 local = camera->transform().position() - transform().position();
  Vec3 half = size * 0.5f;
  bool inside = std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
  if (inside == underwater_) return;
  underwater_ = inside;
  if (auto* control = camera->gameObject().getComponent<CameraControlBase>()) control->viewUnderwater = inside;
}

}  // namespace engine
