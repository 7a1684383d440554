/*
 * Fetches the clock from the services of the world's own context.
 */
#include "os/UtcClock.h"

#include "core/World.h"

namespace engine {

UtcClock& utcClock(World& world) { return world.context().service<UtcClock>(); }

}  // namespace engine
