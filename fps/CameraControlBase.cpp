/*
 * Looks up the camera component through the scene's main camera, giving null if either is absent.
 */
#include "fps/CameraControlBase.h"

#include "core/GameObject.h"
#include "render/Camera.h"

namespace engine {

CameraControlBase* CameraControlBase::onMainCamera(const World& world) {
  Camera* camera = Camera::main(world);
  return camera ? camera->gameObject().getComponent<CameraControlBase>() : nullptr;
}

}  // namespace engine
