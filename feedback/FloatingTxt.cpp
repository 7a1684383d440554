/*
 * Schedules the removal of its own object at creation, timed by the animation's current state.
 */
#include "feedback/FloatingTxt.h"

#include "anim/AnimationController.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace hunt {

void FloatingTxt::onCreate() {
  engine::AnimationController* animation = anim.get();
  if (!animation) {
    bool& warned = world().context().service<Warnings>().warnedMissingAnim_;
    if (!warned)
      engine::logWarning("FloatingTxt on '%s' has no animation; the pop-up is removed",
                         gameObject().name().c_str());
    warned = true;
    world().destroy(gameObject());
    return;
  }
  // The length is read once, so a later change of state does not move the removal.
  world().destroy(gameObject(), animation->currentStateLength());
}

}  // namespace hunt
