/*
 * Carries one hit along a straight line over several frames and applies it on arrival. launch()
 * stores the hit, slows the creature's brain and starts Flight(), which moves the object, restores
 * the brain, deals the damage, reports to the weapon and destroys the object. The inFlight_ flag
 * tells onDisable() whether the flight was cut short.
 */
#include "fps/SlowBullet.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/NpcBrain.h"
#include "fps/WeaponUnit.h"

namespace engine {

void SlowBullet::launch(const Hit& hit) {
  hit_ = hit;
  HealthUnit* health = hit_.creature.get();
  NpcBrain* brain = health ? health->gameObject().getComponent<NpcBrain>() : nullptr;
  if (brain) {
    brain->slowDown();
    slowed_ = *brain;
  }
  if (math::sqrMagnitude(hit_.to - hit_.from) > 0.0f) {
    transform().setPositionAndRotation(hit_.from, math::lookRotation(hit_.to - hit_.from));
  }
  inFlight_ = true;
  startRoutine(Flight());
}

void SlowBullet::setCreatureBack() {
  if (NpcBrain* brain = slowed_.get()) brain->setNormal();
  // With the handle cleared, a second call does nothing.
  slowed_.reset();
}

// Leaving the scene (or anything else that ends the flight early) must not leave the creature
// slowed for good.
void SlowBullet::onDisable() {
  if (!inFlight_) return;
  inFlight_ = false;
  setCreatureBack();
}

Routine SlowBullet::Flight() {
  // Speeds below 1 count as 1; 30 m at the default 60 takes 0.5 s.
  const float flightSeconds = math::distance(hit_.from, hit_.to) / std::max(1.0f, speed);
  const float launched = world().time().now;
  for (;;) {
    const float t = flightSeconds > 0.0f ? (world().time().now - launched) / flightSeconds : 1.0f;
    transform().setPosition(math::lerp(hit_.from, hit_.to, t));
    if (t >= 1.0f) break;
    co_await nextFrame();
  }
  // Cleared before the object is destroyed, so onDisable() does not treat a finished flight as
  // interrupted.
  inFlight_ = false;
  setCreatureBack();
  bool killed = false;
  if (HealthUnit* health = hit_.creature.get(); health && !health->dead()) {
    if (WeaponUnit* weapon = hit_.weapon.get()) {
      const Vec3 along = hit_.to - hit_.from;
      const float length = math::magnitude(along);
      weapon->playImpact(WeaponUnit::Surface::Flesh, hit_.to, length > 0.0f ? -along / length : math::kUp,
                         length);
      weapon->hitLanded(hit_.head);
    }
    killed =
        health->applyShot(hit_.damage, hit_.head, hit_.headShotRule, hit_.bodyShotPath, hit_.attacker.get());
    if (killed) KillShotView::present(world(), hit_.killShot, hit_.from, hit_.to);
  }
  // Outside the creature check, so the weapon hears of the landing even when the target is already
  // dead or gone, with killed false.
  if (WeaponUnit* weapon = hit_.weapon.get()) weapon->longShotLanded(hit_.shotNumber, killed);
  world().destroy(gameObject());
}

}  // namespace engine
