/*
 * Picks the head-shot rule from the level and tracks the homing shots this weapon launched. The
 * reached event is shared by all homing shots, so an arrival counts only if the shot is in this
 * weapon's own list.
 */
#include "platform/kit/WeaponUnit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kit/HomingShot.h"

namespace engine {

bool WeaponUnit::headShotRuleFor(int level) {
  // The body-shot objectives.
  switch (level) {
    case 21:
    case 22:
    case 25:
    case 26:
    case 29: return false;
    default: return true;
  }
}

void WeaponUnit::onStart() {
  // Without a wired level number the level is 0, which keeps the head-shot rule.
  level_ = levelNumber ? *levelNumber : 0;
  headShotRule_ = headShotRuleFor(level_);
}

void WeaponUnit::onEnable() {
  inFlight_.reserve(kMaxHomingInFlight);
  // Token 0 means not subscribed, so enabling twice does not add a second handler.
  if (reachedToken_ == 0) reachedToken_ = HomingShot::onReached.subscribe([this] { onHomingReached(); });
}

void WeaponUnit::onDisable() {
  HomingShot::onReached.unsubscribe(reachedToken_);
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
  // The target is set before enabling, so the shot never starts its work without one.
  shot->target = target;
  shot->setEnabled(true);
  // Dead handles go first, so a live shot is forgotten only when eight others are really in
  // flight.
  std::erase_if(inFlight_, [](const Handle<HomingShot>& h) { return !h; });
  if (inFlight_.size() == kMaxHomingInFlight) inFlight_.erase(inFlight_.begin());
  inFlight_.push_back(*shot);
  return shot;
}

void WeaponUnit::onHomingReached() {
  HomingShot* arrived = HomingShot::raising();
  auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                         [arrived](const Handle<HomingShot>& h) { return arrived && h.get() == arrived; });
  if (it == inFlight_.end()) return;
  // Once off the list, a repeated event from the same shot during its linger time is not counted
  // again.
  inFlight_.erase(it);
  ++homingArrivals_;
  world().destroy(arrived->gameObject(), homingLingerSeconds);
}

}  // namespace engine
