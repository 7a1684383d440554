#include "fps/PlayerCore.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/KillShotView.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/NpcBrain.h"
#include "fps/PlayerArsenal.h"
#include "fps/RunState.h"
#include "fps/WeaponUnit.h"
#include "nav/Navigation.h"
#include "physics/Physics.h"
#include "render/Camera.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void PlayerCore::applyDamage(float damage, GameObject* attacker, bool melee) {
  (void)melee;  // both kinds hurt alike; the attack units decide how much
  if (!(damage > 0.0f) || !std::isfinite(damage) || dead()) return;
  hitPoints = std::max(0.0f, hitPoints - damage);
  lastAttacker_ = attacker;
  ++hitsTaken_;
  if (!voiceFx) voiceFx = gameObject().getComponent<SoundSource>();
  const std::shared_ptr<const SoundClip>& cry = dead() ? deathSound : hurtSound;
  SoundSource* voice = voiceFx.get();
  if (cry && voice && voice->isActiveAndEnabled()) voice->playOneShot(*cry);
}

bool PlayerCore::UseOn(NpcBrain& brain) {
  if (!brain.isActiveAndEnabled() || brain.factionNum != 1 || !brain.followOnUse) return false;
  brain.CommandNPC();
  return true;
}

bool PlayerCore::Use(Vec3 origin, Vec3 direction) {
  RaycastHit hit;
  if (!engine::physics(world()).raycast(origin, direction, useRange, hit)) return false;
  GameObject* struck = hit.gameObject();
  if (!struck || struck->getComponentInParent<PlayerCore>() == this) return false;
  NpcBrain* brain = struck->getComponentInParent<NpcBrain>();
  return brain && UseOn(*brain);
}

void PlayerCore::togglePause() {
  World& w = world();
  if (w.timeScale() > 0.0f) {
    savedTimeScale_ = w.timeScale();
    paused_ = true;
    w.setTimeScale(0.0f);
  } else {
    paused_ = false;
    w.setTimeScale(savedTimeScale_);
  }
}

void PlayerCore::onUpdate() {
  const KitInput* in = gameObject().getComponent<KitInput>();
  // Behind a pause panel the aim control does not reach the view.
  if (in && in->zoomPress && !dead() && world().timeScale() > 0.0f) zoomed_ = !zoomed_;
  // The use ray leaves from the view, so what the crosshair is on is what gets commanded.
  if (in && in->usePress && !dead()) {
    if (const Camera* camera = Camera::main(world()))
      Use(camera->transform().position(), camera->transform().forward());
  }
  if (run && run->zoomBlockRequested()) {
    zoomed_ = false;
    run->setZoomBlockRequest(false);
  }
  if (dead()) zoomed_ = false;
  updateAimView();
  // Creatures out beyond this steer round each other coarsely: nobody sees them closely.
  constexpr float kNavDetailMetres = 50.0f;
  if (Navigation* navigation = world().findService<Navigation>())
    navigation->setFocus(transform().position(), kNavDetailMetres);
}

float PlayerCore::aimAmount() const { return aimLinear_ * aimLinear_ * (3.0f - 2.0f * aimLinear_); }

void PlayerCore::updateAimView() {
  World& w = world();
  if (!camera_) {
    camera_ = Camera::main(w);
    if (Camera* camera = camera_.get()) {
      hipFieldOfView_ = aimFieldOfView_ = camera->fieldOfView;
      view_ = camera->gameObject().getComponent<CameraControlBase>();
      viewChanged_ = false;
    }
  }
  if (!look_) look_ = gameObject().getComponentInChildren<LookInput>(true);
  if (!arsenal_) {
    GameObject* weapons = weaponObj.get();
    arsenal_ = weapons ? weapons->getComponentInChildren<PlayerArsenal>(true) : nullptr;
  }
  const PlayerArsenal* arsenal = arsenal_.get();
  WeaponUnit* weapon = arsenal ? arsenal->currentWeapon() : nullptr;
  // A weapon switch lowers the sights: the new weapon is raised from the hip.
  if (aimWeapon_ && weapon != aimWeapon_.get()) zoomed_ = false;
  aimWeapon_ = weapon;

  const CameraControlBase* view = view_.get();
  const bool ready = weapon && w.time().now >= arsenal->lastSwitchTime + weapon->readyTime;
  const bool aiming = zoomed_ && ready && !paused_ && !(view && view->thirdPersonActive);
  if (aiming) aimFieldOfView_ = weapon->zoomFieldOfView > 0.0f ? weapon->zoomFieldOfView : hipFieldOfView_;
  const float step = zoomEaseSeconds > 0.0f ? w.time().realDeltaSeconds / zoomEaseSeconds : 1.0f;
  aimLinear_ = math::moveTowards(aimLinear_, aiming ? 1.0f : 0.0f, step);
  // The kill-shot view cuts to a ride behind the bullet, seen with the eyes' own width (the
  // scope is not drawn over it); the sights are left when it ends.
  if (zoomed_ && KillShotView::under(w)) aimLinear_ = 0.0f;

  Camera* camera = camera_.get();
  if (!camera || (!viewChanged_ && aimLinear_ <= 0.0f)) return;
  const float fov = math::lerp(hipFieldOfView_, aimFieldOfView_, aimAmount());
  camera->fieldOfView = fov;
  viewChanged_ = aimLinear_ > 0.0f;
  // The aim point crosses the screen at the hip's pace: the turn shrinks with the view's width.
  if (LookInput* look = look_.get()) {
    const float hipWidth = std::tan(kDegToRad * 0.5f * hipFieldOfView_);
    look->sensitivityScale = hipWidth > 0.0f ? std::tan(kDegToRad * 0.5f * fov) / hipWidth : 1.0f;
  }
}

}  // namespace engine
