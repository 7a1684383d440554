/*
 * Finds the control component on the world's main camera, or null when either the camera or the
 * component is absent.
 */
#include "platform/kit/CameraControlBase.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace engine {

CameraControlBase* CameraControlBase::onMainCamera(const World& world) {
  Camera* camera = Camera::main(world);
  return camera ? camera->gameObject().getComponent<CameraControlBase>() : nullptr;
}

}  // namespace engine
