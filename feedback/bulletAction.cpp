/*
 * Each update spins the object, steps it towards its target and, on first arrival, reports through
 * raiseReached and switches off the visuals.
 */
#include "feedback/bulletAction.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/TrailRenderer.h"

namespace hunt {

void bulletAction::onUpdate() {
  engine::GameObject* aim = target.get();
  if (!aim) return;
  const float step = world().time().deltaSeconds;
  engine::Transform& own = transform();
  own.rotate(engine::Vec3(0.0f, 0.0f, step * kSpinDegreesPerSecond), engine::Space::Self);
  const engine::Vec3 goal = aim->transform().position();
  // At speed 90, a 0.02 s frame allows a step of 1.8 units.
  own.setPosition(engine::math::moveTowards(own.position(), goal, speed * step));
  // Tested after the move, so an object that has already reported still follows its target.
  if (ft) return;
  if (engine::math::distance(own.position(), goal) > kArrivalDistance) return;
  // Marked before the handlers run, so that nothing they do can make it report twice.
  ft = true;
  raiseReached();
  if (auto* trail = gameObject().getComponent<engine::TrailRenderer>()) trail->setEnabled(false);
  if (engine::Transform* first = own.child(0)) first->gameObject().setActive(false);
}

}  // namespace hunt
