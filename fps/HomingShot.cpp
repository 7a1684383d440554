/*
 * Raises arrivals on a bus shared through the context, exposing the arriving object meanwhile.
 */
#include "fps/HomingShot.h"

#include "core/World.h"

namespace engine {

ReachedEvent& HomingShot::onReached(World& world) { return world.context().service<Bus>().onReached; }

HomingShot* HomingShot::raising(World& world) {
  const Bus* bus = world.context().findService<Bus>();
  return bus ? bus->raising_ : nullptr;
}

void HomingShot::raiseReached() {
  Bus& bus = world().context().service<Bus>();
  HomingShot* outer = bus.raising_;
  bus.raising_ = this;
  bus.onReached.raise();
  // Restoring outer, not null, keeps raising() correct after a nested arrival.
  bus.raising_ = outer;
}

}  // namespace engine
