/*
 * Keeps an agent's movement settings and passes its orders on to the world's Navigation, which
 * does the path work. onEnable looks that service up and enrolls the agent, and onDisable
 * withdraws it, so navigation_ is set only while the agent is enabled. Without it the setters
 * still store their values, setDestination and warp return false, and the queries answer zero or
 * false.
 */
#include "nav/NavAgent.h"

#include <cmath>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "nav/Navigation.h"

namespace engine {

void NavAgent::setSpeed(float metresPerSecond) {
  ENGINE_ASSERT(std::isfinite(metresPerSecond) && metresPerSecond >= 0.0f, "NavAgent speed is >= 0");
  speed_ = metresPerSecond;
  if (navigation_) navigation_->pushParams(*this);
}

void NavAgent::setAcceleration(float metresPerSecondSquared) {
  ENGINE_ASSERT(std::isfinite(metresPerSecondSquared) && metresPerSecondSquared >= 0.0f,
                "NavAgent acceleration is >= 0");
  acceleration_ = metresPerSecondSquared;
  if (navigation_) navigation_->pushParams(*this);
}

void NavAgent::setAngularSpeed(float degreesPerSecond) {
  // A NaN rate would turn the object to a NaN yaw, which no later turn mends.
  ENGINE_ASSERT(std::isfinite(degreesPerSecond) && degreesPerSecond >= 0.0f,
                "NavAgent angular speed is >= 0");
  // Only stored, with no pushParams call, unlike speed, acceleration, radius and height.
  angularSpeed_ = degreesPerSecond;
}

void NavAgent::setRadius(float metres) {
  ENGINE_ASSERT(std::isfinite(metres) && metres > 0.0f, "NavAgent radius is > 0");
  radius_ = metres;
  if (navigation_) navigation_->pushParams(*this);
}

void NavAgent::setHeight(float metres) {
  ENGINE_ASSERT(std::isfinite(metres) && metres > 0.0f, "NavAgent height is > 0");
  height_ = metres;
  if (navigation_) navigation_->pushParams(*this);
}

void NavAgent::setStoppingDistance(float metres) {
  ENGINE_ASSERT(std::isfinite(metres) && metres >= 0.0f, "NavAgent stopping distance is >= 0");
  stoppingDistance_ = metres;
}

bool NavAgent::setDestination(Vec3 target) {
  // A plain point ends any chase, even if the move then fails.
  chased_ = nullptr;
  return navigation_ && navigation_->moveTo(*this, target);
}

bool NavAgent::setDestination(GameObject& target) {
  const Vec3 at = target.transform().position();
  // The Vec3 overload clears chased_, so it must run before chased_ is set; on failure the agent
  // is left chasing nothing.
  if (!setDestination(at)) return false;
  chased_ = &target;
  chasedLast_ = at;
  return true;
}

bool NavAgent::isPathPartial() const { return hasPath_ && navigation_ && navigation_->partialPathOf(*this); }

void NavAgent::resetPath() {
  if (navigation_) {
    navigation_->clearPath(*this);
  } else {
    // No navigation is there to clear the path, so the flag is dropped directly.
    hasPath_ = false;
  }
}

void NavAgent::stop() {
  stopped_ = true;
  if (navigation_) navigation_->hold(*this);
}

void NavAgent::resume() {
  stopped_ = false;
  if (navigation_) navigation_->pushParams(*this);
}

Vec3 NavAgent::velocity() const { return navigation_ ? navigation_->velocityOf(*this) : math::kZero; }

float NavAgent::remainingDistance() const {
  return hasPath_ && navigation_ ? navigation_->remainingDistanceOf(*this) : 0.0f;
}

bool NavAgent::warp(Vec3 position) {
  if (!navigation_) {
    logWarning("navigation agent '%s' cannot warp while disabled", gameObject().name().c_str());
    return false;
  }
  return navigation_->warp(*this, position);
}

void NavAgent::onEnable() {
  navigation_ = &world().service<Navigation>();
  navigation_->enroll(*this);
}

void NavAgent::onDisable() {
  // Withdrawing needs the pointer, so it comes before the reset.
  if (navigation_) navigation_->withdraw(*this);
  navigation_ = nullptr;
}

}  // namespace engine
