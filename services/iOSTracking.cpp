/*
 * Each new component puts itself in the context's slot on creation.
 */
#include "services/iOSTracking.h"

#include "core/World.h"

namespace hunt {

void iOSTracking::onCreate() { world().context().service<Slot>().instance = this; }

}  // namespace hunt
