/*
 * Paces the stride of the player's body and places the weapon in its hands. The frame step turns
 * the walker's ground speed into a swing and a phase, then sets the camera's looking mode and the
 * model's visibility. The late step asks hands() for a point, which while upright or crouched
 * depends on that swing and phase, and moves the weapon object there.
 */
#include "fps/PlayerFigure.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WeaponUnit.h"

namespace engine {

void PlayerFigure::onStart() {
  camera_ = CameraControlBase::onMainCamera(world());
  if (CameraControlBase* camera = camera_.get()) camera->playerFigure = this;
  core_ = gameObject().getComponentInParent<PlayerCore>();
  walker_ = gameObject().getComponentInParent<PlayerWalker>();
}

Vec3 PlayerFigure::hands() const {
  const PlayerWalker* walker = walker_.get();
  if (!walker) return handOffset;
  if (walker->prone) return proneHandOffset;
  // The absolute sine peaks twice per full turn, so the hands rise once per step.
  const float bob = handBob * strideSwing_ * std::fabs(std::sin(stridePhase_));
  // Crouching at the default heights drops the hands by 1.6 - 1.0 = 0.6 m, from 1.3 to 0.7 before
  // the bob.
  return handOffset - Vec3{0.0f, std::max(walker->standEyeHeight - walker->eyeHeight(), 0.0f) - bob, 0.0f};
}

void PlayerFigure::onUpdate() {
  // The stride follows the ground covered, so the feet do not slide at any pace.
  if (const PlayerWalker* walker = walker_.get(); walker && world().time().deltaSeconds > 0.0f) {
    const float dt = world().time().deltaSeconds;
    const float speed =
        std::sqrt(walker->velocity.x * walker->velocity.x + walker->velocity.z * walker->velocity.z);
    const float pace = walker->walkSpeed > 0.0f ? math::clamp01(speed / walker->walkSpeed) : 0.0f;
    strideSwing_ = math::moveTowards(strideSwing_, pace, swingRate * dt);
    constexpr float kTurn = 6.2831853f;
    // One strideLength is half a turn: 0.3 m at the default 0.75 adds 0.4 of pi. The wrap keeps
    // the phase small enough to stay precise.
    stridePhase_ =
        std::fmod(stridePhase_ + speed * dt / std::max(strideLength, 0.05f) * (kTurn * 0.5f), kTurn);
  }
  CameraControlBase* camera = camera_.get();
  if (!camera) return;
  const PlayerCore* core = core_.get();
  camera->constantLooking = alwaysFaceAim || (core && core->zoomed());
  if (GameObject* body = model.get(); body && body->activeSelf() != camera->thirdPersonActive) {
    body->setActive(camera->thirdPersonActive);
  }
}

void PlayerFigure::onLateUpdate() {
  CameraControlBase* camera = camera_.get();
  if (!camera || !camera->thirdPersonActive) return;
  GameObject* weapons = camera->weaponObj.get();
  GameObject* player = camera->playerObj.get();
  if (!weapons || !player) return;
  // The camera has turned the weapon with the view this frame; only its place is the figure's:
  // the selected weapon's grip in the hands.
  const auto* arsenal = weapons->getComponent<PlayerArsenal>();
  const WeaponUnit* held = arsenal ? arsenal->currentWeapon() : nullptr;
  // The grip offset is in the weapon's axes, so it is turned into world axes before being
  // subtracted.
  const Vec3 grip = held ? math::rotate(weapons->transform().rotation(), held->gripOffset) : Vec3(0.0f);
  weapons->transform().setPosition(player->transform().transformPoint(hands()) - grip);
}

}  // namespace engine
