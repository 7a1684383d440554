/*
 * Checks the distance each frame and moves root objects alone, since children follow their
 * parents.
 */
#include "fps/WorldShifter.h"

#include "core/GameObject.h"
#include "core/World.h"

namespace engine {

void WorldShifter::shift(Vec3 offset) {
  world().forEachObject([offset](GameObject& object) {
    if (!object.parent() && !object.isDestroyPending() && !object.survivesSceneLoad()) {
      object.transform().setPosition(object.transform().position() + offset);
    }
  });
  lastShiftTime = world().time().now;
}

void WorldShifter::onUpdate() {
  if (shiftThreshold <= 0.0f) return;
  Vec3 p = transform().position();
  // Height is left out: at (300, 5, 400) with a threshold of 400, the distance is 500 and the
  // shift is (-300, 0, -400).
  p.y = 0.0f;
  if (math::magnitude(p) > shiftThreshold) shift(-p);
}

}  // namespace engine
