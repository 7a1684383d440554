/*
 * Places the weapon relative to the main camera every late step. The sway and aim values ease
 * towards targets taken from the walker and the player, then are added to the sights' offsets and
 * turned into world space by the camera's rotation.
 */
#include "platform/kit/WeaponSway.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/AimSights.h"
#include "platform/kit/CameraControlBase.h"
#include "platform/kit/PlayerCore.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/render/Camera.h"

namespace engine {

void WeaponSway::onStart() {
  CameraControlBase* camera = CameraControlBase::onMainCamera(world());
  GameObject* player = camera ? camera->playerObj.get() : nullptr;
  // References that are already set are kept; only empty ones are looked up.
  if (player && !aimSights) aimSights = player->getComponent<AimSights>();
  if (player && !walker) walker = player->getComponent<PlayerWalker>();
  core_ = player ? player->getComponent<PlayerCore>() : world().findObjectOfType<PlayerCore>(true);
}

void WeaponSway::onLateUpdate() {
  float dt = world().time().deltaSeconds;
  if (!camera_) camera_ = Camera::main(world());
  Camera* camera = camera_.get();
  if (!camera) return;
  const PlayerWalker* w = walker.get();
  // Without elapsed time the easing holds still, but the weapon is still placed at the camera
  // below.
  if (dt > 0.0f) {
    // The clamp prevents overshoot: at speed 6 a 0.05 s frame covers 0.3 of the gap, and any frame
    // over 1/6 s lands on the target.
    float factor = math::clamp01(swaySpeed * dt);
    float side = w ? -w->inputX * strafeSway : 0.0f;
    float raise = w && w->moving ? -bobSway : 0.0f;
    localSide = math::lerp(localSide, side, factor);
    localRaise = math::lerp(localRaise, raise, factor);
    const PlayerCore* core = core_.get();
    aimBlend = math::lerp(aimBlend, core && core->zoomed() ? 1.0f : 0.0f, math::clamp01(aimSpeed * dt));
  }
  const AimSights* sights = aimSights.get();
  Vec3 offset = math::lerp(restOffset, aimOffset, aimBlend) + Vec3(localSide, localRaise, 0.0f);
  if (sights) offset += Vec3(sights->sideOffset, sights->raiseOffset + sights->gunDown, 0.0f);
  const Transform& view = camera->transform();
  Quat rotation = view.rotation();
  transform().setPositionAndRotation(view.position() + math::rotate(rotation, offset), rotation);
}

}  // namespace engine
