#pragma once

#include <cstddef>
#include <memory>

#include "core/World.h"
#include "math/Math.h"
#include "tween/FadeTarget.h"
#include "tween/TweenOptions.h"

namespace engine {

class Transform;

// Per-world tweens of local positions and opacities: world.service<Tweens>().
//
// Tweens advance once per frame after the late frame steps, by the step of their own clock; the
// frame a tween starts in does not count, so progress is measured from the clock reading at the
// start, as timed routines measure it. The last step writes the target value exactly.
//
// Starting a tween on a property that is already tweening (the same object's local position, the
// same widget's opacity) replaces the running one: the new tween starts from wherever the old one
// left the value. A tween whose object or widget is destroyed ends quietly. Tweens keep running on
// inactive objects.
//
// Budget: the world's WorldLimits::tweens at once, their storage made up front; a frame does one
// pass over the pool and allocates nothing, and starting a tween allocates nothing either. A start
// beyond the pool sets the end value at once (the world's limit probe counts it; the first one
// warns).
class Tweens final : public WorldService, public WorldSystem {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Moves the object's local position to `to` over `seconds` (0 sets it at once).
  void moveLocal(Transform& target, Vec3 to, float seconds, TweenOptions options = {});
  // Fades the widget's opacity to `to` (0..1) over `seconds` (0 sets it at once).
  void fade(FadeTarget target, float to, float seconds, TweenOptions options = {});

  // Tweens still held, including ones whose target went since the last frame.
  std::size_t activeCount() const;

  void afterLateUpdate() override;

 private:
  struct Pool;  // keeps the interpolation library out of this header

  World& world_;
  std::unique_ptr<Pool> pool_;
};

}  // namespace engine
