/*
 * Advances a step phase each frame and shapes it into sway and dip waves, scaled by a weight that
 * eases in and out. A frame with no elapsed time leaves everything as it was.
 */
#include "fps/ViewAnims.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/PlayerWalker.h"

namespace engine {

void ViewAnims::onStart() { walker_ = gameObject().getComponentInParent<PlayerWalker>(); }

void ViewAnims::onUpdate() {
  float dt = world().time().deltaSeconds;
  if (dt <= 0.0f) return;
  const PlayerWalker* walker = walker_.get();
  bool stepping = walker && walker->moving && walker->grounded;
  float speed = !walker                             ? 0.0f
                : walker->sprintActive              ? sprintBobSpeed
                : walker->crouched || walker->prone ? slowBobSpeed
                                                    : walkBobSpeed;
  // The change is linear: at 6 per second the waves fade in or out in a sixth of a second and end
  // exactly on 0, which lets the phase restart.
  bobWeight = math::moveTowards(bobWeight, stepping ? 1.0f : 0.0f, settleSpeed * dt);
  if (bobWeight > 0.0f) {
    bobPhase = std::fmod(bobPhase + speed * dt, 2.0f * std::numbers::pi_v<float>);
  } else {
    bobPhase = 0.0f;
  }
  float sway = std::sin(bobPhase) * bobWeight;
  // The dip of each step: down at both footfalls, up in between.
  float step = -std::fabs(std::cos(bobPhase)) * bobWeight + 0.5f * bobWeight;
  camPosAnim = {sway, step, 0.0f};
  camAngleAnim = {sway, step, -sway};
}

}  // namespace engine
