#include "game/LevelRun.h"

#include "core/World.h"
#include "math/Math.h"

namespace hunt {

LevelRun& LevelRun::of(engine::World& world) { return world.context().service<LevelRun>(); }

void LevelRun::countKill(int coins) {
  // A hand-edited save may have set the counters anywhere.
  Killed = engine::math::saturatingAdd(Killed, 1);
  score = engine::math::saturatingAdd(score, coins);
}

}  // namespace hunt
