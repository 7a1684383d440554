/*
 * Runs one weapon from trigger to impact. The update finishes a due reload, then turns held fire
 * into a shot or an empty click. A shot spends a round, tilts its ray within the spread and takes
 * the first hit that counts: scenery gets an impact, a creature is hurt at once or by a bullet
 * that reports back through longShotLanded. Homing objects take a separate path, tracked in a list
 * and matched when the world's arrival event is raised. Times are on the game clock.
 */
#include "fps/WeaponUnit.h"

#include <algorithm>

#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/HomingShot.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/NpcBrain.h"
#include "fps/PlayerCore.h"
#include "fps/RunState.h"
#include "fps/ShotRules.h"
#include "fps/SlowBullet.h"
#include "physics/Physics.h"
#include "render/Appearance.h"
#include "render/Camera.h"

namespace engine {

bool WeaponUnit::headShotRuleFor(int level) { return ShotRules::headShotRuleFor(level); }

void WeaponUnit::onStart() {
  // The level comes first, because the head-shot rule and later the body-shot path depend on it.
  level_ = run ? run->level() : 0;
  headShotRule_ = headShotRuleFor(level_);
  core_ = world().findObjectOfType<PlayerCore>(true);
  if (PlayerCore* core = core_.get()) {
    input_ = core->gameObject().getComponent<KitInput>();
    look_ = core->gameObject().getComponentInChildren<LookInput>(true);
  }
  hits_.reserve(16);
  if (!weaponFx) weaponFx = gameObject().getComponent<SoundSource>();
}

void WeaponUnit::playOwn(const Clip& clip) {
  SoundSource* source = weaponFx.get();
  if (clip && source && source->isActiveAndEnabled()) source->playOneShot(*clip);
}

void WeaponUnit::playImpact(Surface surface, Vec3 point, Vec3 normal, float distance) {
  // The view and the sound are independent: lacking one does not suppress the other.
  if (ImpactView* view = impactView.get(); view && view->isActiveAndEnabled())
    view->show(surface, point, normal, distance);
  const Clip& clip = surface == Surface::Flesh  ? fleshImpactSound
                     : surface == Surface::Wood ? woodImpactSound
                                                : groundImpactSound;
  SoundSource* source = impactFx.get();
  if (!clip || !source || !source->isActiveAndEnabled()) return;
  source->transform().setPosition(point);
  source->playOneShot(*clip);
}

// A trigger pulled on an empty or reloading weapon clicks, once per dryFireSeconds while held.
void WeaponUnit::dryFire() {
  const float now = world().time().now;
  // Waiting out fireRate or readyTime with rounds loaded makes no click.
  if (!isActiveAndEnabled() || !(reloading() || ammo <= 0) || now < dryFireTime_ + dryFireSeconds) return;
  dryFireTime_ = now;
  playOwn(emptySound);
}

void WeaponUnit::onEnable() {
  // Each enabling counts as a selection, so readyTime starts again.
  selectedTime_ = world().time().now;
  inFlight_.reserve(kMaxHomingInFlight);
  // A token of 0 means not subscribed, which keeps one weapon from subscribing twice and counting
  // an arrival twice.
  if (reachedToken_ == 0)
    reachedToken_ = HomingShot::onReached(world()).subscribe([this] { onHomingReached(); });
}

void WeaponUnit::onDisable() {
  // The handler captures this weapon's address, so it must not outlive the enabled state.
  HomingShot::onReached(world()).unsubscribe(reachedToken_);
  reachedToken_ = 0;
}

HomingShot* WeaponUnit::launchHoming(GameObject& target) {
  if (homingTemplate.empty()) return nullptr;
  GameObject* object = world().templates().instantiate(world(), homingTemplate, transform().position(),
                                                       transform().rotation());
  if (!object) return nullptr;
  HomingShot* shot = object->getComponent<HomingShot>();
  if (!shot) {
    logWarning("template '%s' holds no homing object", homingTemplate.c_str());
    world().destroy(*object);
    return nullptr;
  }
  // The target is set before the object is switched on, so it never starts enabled without one.
  shot->target = target;
  shot->setEnabled(true);
  // Handles of destroyed objects go first, so that the limit counts living ones. A living one
  // pushed out at the limit is not destroyed here, but its arrival no longer counts for this
  // weapon.
  std::erase_if(inFlight_, [](const Handle<HomingShot>& h) { return !h; });
  if (inFlight_.size() == kMaxHomingInFlight) inFlight_.erase(inFlight_.begin());
  inFlight_.push_back(*shot);
  return shot;
}

void WeaponUnit::onHomingReached() {
  HomingShot* arrived = HomingShot::raising(world());
  // The event is shared by the whole world, so arrivals that are not in this weapon's list are
  // ignored. The null check keeps a missing arrival from matching an expired handle, which also
  // gives null.
  auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                         [arrived](const Handle<HomingShot>& h) { return arrived && h.get() == arrived; });
  if (it == inFlight_.end()) return;
  inFlight_.erase(it);
  ++homingArrivals_;
  const GameObject* target = arrived->target.get();
  if (const HealthUnit* health = target ? target->getComponentInParent<HealthUnit>() : nullptr;
      health && !health->dead())
    hitLanded(false);
  world().destroy(arrived->gameObject(), homingLingerSeconds);
}

bool WeaponUnit::canFire() const {
  const float now = world().time().now;
  // With a fireRate of 0.3, a shot at 5.0 s allows the next from 5.3 s, provided readyTime has
  // also passed since selection.
  return isActiveAndEnabled() && !reloading() && ammo > 0 && now >= shootStartTime + fireRate &&
         now >= selectedTime_ + readyTime;
}

void WeaponUnit::Reload() {
  if (reloading() || ammo >= magazineSize || reserveAmmo <= 0) return;
  // No rounds move yet; the update transfers them once this time is reached.
  reloadingUntil_ = world().time().now + reloadSeconds;
  playOwn(reloadSound);
}

WeaponUnit::Shot WeaponUnit::FireFromView() {
  Camera* camera = Camera::main(world());
  if (!camera) return {};
  const Transform& view = camera->transform();
  return Fire(view.position(), view.forward());
}

WeaponUnit::Shot WeaponUnit::Fire(Vec3 origin, Vec3 direction) {
  Shot shot;
  // A near-zero direction cannot be normalized, so it is refused before a round is spent. A
  // refused shot leaves lastShot_ as it was.
  if (!canFire() || math::sqrMagnitude(direction) < 1e-12f) {
    dryFire();
    return shot;
  }
  const float now = world().time().now;
  shot.fired = true;
  shootStartTime = now;
  if (!silentShots) loudShotTime = now;
  releaseTime = now;
  --ammo;
  // Counted before any bullet is launched, since the bullet carries this number to identify its
  // shot.
  ++shotsFired_;
  playOwn(shotSound);

  PlayerCore* core = core_.get();
  const bool aiming = core && core->zoomed();
  // Spread: a random tilt within the cone, about a random axis across the line of fire.
  Random& random = world().random();
  Vec3 forward = math::normalized(direction);
  // Close to vertical, the cross product with up shrinks towards zero, so right is used instead.
  Vec3 across =
      math::normalized(math::cross(forward, std::fabs(forward.y) > 0.99f ? math::kRight : math::kUp));
  // The roll picks which way the shot leans and the tilt how far: from the hip with a spread of 2,
  // between 0 and 2 degrees.
  Quat roll = math::angleAxis(random.range(0.0f, 360.0f), forward);
  Quat tilt = math::angleAxis(random.range(0.0f, aiming ? aimSpread : spread), math::rotate(roll, across));
  forward = math::rotate(tilt, forward);

  // This shot's direction is already settled, so the kick cannot bend it. A recoil of 1 gives a
  // second value between -0.25 and 0.25.
  if (LookInput* look = look_.get()) look->addRecoil(recoil, random.range(-0.25f, 0.25f) * recoil);

  engine::physics(world()).raycastAll(origin, forward, range, kAllLayers, hits_);
  GameObject* player = core ? &core->gameObject() : nullptr;
  // The loop stops at the first hit it does not skip, so hits_ has to be ordered nearest first.
  for (const RaycastHit& hit : hits_) {
    GameObject* struck = hit.gameObject();
    if (!struck) continue;
    // The player's own body and lean point are not in the way of its shots.
    if (player && (struck == player || struck->transform().isChildOf(player->transform()))) continue;
    HealthUnit* health = struck->getComponentInParent<HealthUnit>();
    if (health && health->dead()) continue;  // a body on the ground does not stop a shot
    shot.distance = hit.distance;
    shot.struck = struck->name();
    if (!health) {
      const LayerMask layer = layerBit(struck->layer());
      // Wood wins when a layer is in both masks.
      const Surface surface = (woodLayers & layer) != 0    ? Surface::Wood
                              : (stoneLayers & layer) != 0 ? Surface::Stone
                                                           : Surface::Ground;
      shot.surface = surface;
      playImpact(surface, hit.point, hit.normal, hit.distance);
      break;
    }
    shot.hit = true;
    shot.surface = Surface::Flesh;
    shot.head = struck->name() == kHeadPartName;
    GameObject* attacker = player ? player : &gameObject();
    // Both comparisons are strict: with the defaults, 50 m and 500 hit points sends a bullet,
    // while 50 m and 600 hit points hurts at once. For a bullet, killed stays false here and the
    // impact is not played here.
    if (hit.distance > longShotDistance && health->hitPoints < longShotMaxHitPoints) {
      shot.longShot = true;
      launchLongShot(*health, shot.head, origin, hit.point, attacker);
    } else {
      playImpact(Surface::Flesh, hit.point, hit.normal, hit.distance);
      hitLanded(shot.head);
      shot.killed = hitCreature(*health, shot.head, attacker, origin, hit.point);
    }
    break;
  }
  // Emptying the magazine starts a reload without a key press, if the reserve has rounds.
  if (ammo <= 0) Reload();
  lastShot_ = shot;
  return shot;
}

KillShotView::Settings WeaponUnit::killShotSettings() const {
  KillShotView::Settings settings;
  settings.run = run;
  settings.timeScale = killShotTimeScale;
  settings.realSeconds = killShotRealSeconds;
  return settings;
}

bool WeaponUnit::hitCreature(HealthUnit& health, bool head, GameObject* attacker, Vec3 from, Vec3 to) {
  const bool killed = health.applyShot(damage, head, headShotRule_, usesBodyShotPath(), attacker);
  // The view is offered after the damage is applied, because only then is it known whether the
  // shot killed.
  if (killed) KillShotView::present(world(), killShotSettings(), from, to);
  return killed;
}

// The bullet flies on its own object: the weapon may be switched off, or gone, before it lands.
void WeaponUnit::launchLongShot(HealthUnit& health, bool head, Vec3 from, Vec3 to, GameObject* attacker) {
  GameObject* object = nullptr;
  if (!bulletTemplate.empty()) {
    object = world().templates().instantiate(world(), bulletTemplate, from, math::lookRotation(to - from));
    if (object) object->setName(SlowBullet::kObjectName);
  }
  // Also reached when the template could not be instantiated, so the hit is still delivered.
  if (!object) {
    object = &world().createObject(SlowBullet::kObjectName);
    Appearance& look = object->addComponent<Appearance>();
    look.size = KillShotView::kBulletSize;
    look.colour = KillShotView::kBulletColour;
  }
  // Damage and rules are copied at firing time, so changing the weapon's values during the flight
  // does not alter this hit.
  SlowBullet::Hit hit;
  hit.creature = health;
  hit.from = from;
  hit.to = to;
  hit.head = head;
  hit.damage = damage;
  hit.headShotRule = headShotRule_;
  hit.bodyShotPath = usesBodyShotPath();
  hit.attacker = attacker;
  hit.weapon = *this;
  hit.shotNumber = shotsFired_;
  hit.killShot = killShotSettings();
  SlowBullet& bullet = object->addComponent<SlowBullet>();
  bullet.speed = bulletSpeed;
  bullet.launch(hit);
}

void WeaponUnit::longShotLanded(int shotNumber, bool killed) {
  // If shot 4 is fired before the bullet of shot 3 lands, lastShot_ already describes shot 4 and
  // must stay untouched.
  if (shotNumber == shotsFired_) lastShot_.killed = killed;
}

void WeaponUnit::hitLanded(bool head) {
  hitLandedTime = world().time().now;
  hitLandedOnHead = head;
}

bool WeaponUnit::killShotViewActive() const { return KillShotView::under(world()) != nullptr; }

void WeaponUnit::onUpdate() {
  const float now = world().time().now;
  // Finishing the reload before reading the input lets a held trigger fire in the same frame.
  if (reloading() && now >= reloadingUntil_) {
    reloadingUntil_ = 0.0f;
    // With 5 of 12 rounds loaded and 4 in reserve, 7 are wanted but 4 are taken, leaving 9 and 0.
    // The inner max keeps the upper bound from falling below 0, which clamp requires.
    const int taken = std::clamp(magazineSize - ammo, 0, std::max(0, reserveAmmo));
    ammo += taken;
    reserveAmmo -= taken;
  }
  const KitInput* in = input_.get();
  if (fireOnInput && in && in->reloadPress && isActiveAndEnabled()) Reload();
  if (fireOnInput && in && in->fireHold) {
    if (canFire()) {
      FireFromView();
    } else {
      dryFire();
    }
  }
}

}  // namespace engine
