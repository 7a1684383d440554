/*
 * Eases a sway from the walker's input, blends the hip and aiming offsets, and places this object
 * in the camera's axes each late frame. The components looked up at start feed it, and a missing
 * one drops its share. With no main camera the object stays where it was.
 */
#include "fps/WeaponSway.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/AimSights.h"
#include "fps/CameraControlBase.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WeaponUnit.h"
#include "render/Camera.h"

namespace engine {

void WeaponSway::onStart() {
  CameraControlBase* camera = CameraControlBase::onMainCamera(world());
  GameObject* player = camera ? camera->playerObj.get() : nullptr;
  // Links that are already set are kept.
  if (player && !aimSights) aimSights = player->getComponent<AimSights>();
  if (player && !walker) walker = player->getComponent<PlayerWalker>();
  if (!core) core = player ? player->getComponent<PlayerCore>() : world().findObjectOfType<PlayerCore>(true);
  arsenal_ = gameObject().getComponentInChildren<PlayerArsenal>(true);
}

void WeaponSway::onLateUpdate() {
  float dt = world().time().deltaSeconds;
  if (!camera_) camera_ = Camera::main(world());
  Camera* camera = camera_.get();
  if (!camera) return;
  const PlayerWalker* w = walker.get();
  // With no time elapsed the sway holds, but the placement below still follows the camera.
  if (dt > 0.0f) {
    // At 6 per second a 0.02 s frame goes 0.12 of the way; the clamp keeps a long frame from
    // overshooting.
    float factor = math::clamp01(swaySpeed * dt);
    float side = w ? -w->inputX * strafeSway : 0.0f;
    float raise = w && w->moving ? -bobSway : 0.0f;
    localSide = math::lerp(localSide, side, factor);
    localRaise = math::lerp(localRaise, raise, factor);
  }
  const PlayerArsenal* arsenal = arsenal_.get();
  const WeaponUnit* weapon = arsenal ? arsenal->currentWeapon() : nullptr;
  const PlayerCore* player = core.get();
  aimBlend = player && weapon && !weapon->scope ? player->aimAmount() : 0.0f;
  const AimSights* sights = aimSights.get();
  Vec3 offset = math::lerp(restOffset, aimOffset + (weapon ? weapon->sightsShift : Vec3(0.0f)), aimBlend);
  Vec3 sway(localSide, localRaise, 0.0f);
  if (sights) sway += Vec3(sights->sideOffset, sights->raiseOffset, 0.0f);
  offset += sway * math::lerp(1.0f, aimSway, aimBlend);
  // Added after the aiming share is applied, so the landing dip shows in full even at the sights.
  if (sights) offset.y += sights->gunDown;
  const Transform& view = camera->transform();
  Quat rotation = view.rotation();
  transform().setPositionAndRotation(view.position() + math::rotate(rotation, offset), rotation);
}

}  // namespace engine
