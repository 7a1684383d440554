/*
 * Turns per-frame look changes into weapon offsets that ease towards a clamped goal opposite the
 * turn.
 */
#include "fps/AimSights.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/LookInput.h"

namespace engine {

void AimSights::onStart() {
  look_ = gameObject().getComponentInChildren<LookInput>(true);
  // Without this, a non-zero starting pitch would count as one sudden step.
  if (const LookInput* look = look_.get()) lastPitch_ = look->inputPitch;
}

void AimSights::onUpdate() {
  float dt = world().time().deltaSeconds;
  if (dt <= 0.0f) return;
  const LookInput* look = look_.get();
  float yawStep = look ? look->yawDelta : 0.0f;
  float pitch = look ? look->inputPitch : 0.0f;
  float pitchStep = pitch - lastPitch_;
  lastPitch_ = pitch;
  // At swaySpeed 8, a 0.02 s frame closes 0.16 of the gap.
  float factor = math::clamp01(swaySpeed * dt);
  sideOffset = math::lerp(sideOffset, math::clamp(-yawStep * swayAmount, -swayLimit, swayLimit), factor);
  raiseOffset = math::lerp(raiseOffset, math::clamp(-pitchStep * swayAmount, -swayLimit, swayLimit), factor);
}

}  // namespace engine
