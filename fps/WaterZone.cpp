/*
 * Tests the main camera's offset from the box centre against half the size each frame, and acts
 * when the answer changes.
 */
#include "fps/WaterZone.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "render/Camera.h"

namespace engine {

void WaterZone::onUpdate() {
  if (!camera_) camera_ = Camera::main(world());
  Camera* camera = camera_.get();
  if (!camera) return;
  Vec3 local = camera->transform().position() - transform().position();
  Vec3 half = size * 0.5f;
  bool inside = std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
  if (inside == underwater_) return;
  // Stored before the control is looked up, so a crossing without one is not reported later.
  underwater_ = inside;
  if (auto* control = camera->gameObject().getComponent<CameraControlBase>())
    control->viewUnderwater = inside;
}

}  // namespace engine
