/*
 * Lifts and fades a pop-up's text by the normalized time of its animation. Creation hides the text
 * and start records the placed position; updates then work from that record, so the lift does not
 * add up from frame to frame.
 */
#include "feedback/PopUpRise.h"

#include "anim/AnimationController.h"
#include "core/Transform.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace hunt {

namespace math = engine::math;

float PopUpRise::heightAt(float lifeFraction) const {
  const float rest = 1.0f - math::clamp(lifeFraction, 0.0f, 1.0f);
  // At half life rest is 0.5, so the default height is 40 + 80 * 0.75 = 100 pixels.
  return liftPixels + risePixels * (1.0f - rest * rest);
}

float PopUpRise::opacityAt(float lifeFraction) {
  const float f = math::clamp(lifeFraction, 0.0f, 1.0f);
  // Still 0.75 at half life.
  return 1.0f - f * f;
}

void PopUpRise::onCreate() {
  if (engine::Text* label = text.get()) label->colour.a = 0.0f;
}

void PopUpRise::onStart() {
  placed_ = transform().localPosition();
  if (engine::RectPlacement* rect = placement.get()) rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
}

void PopUpRise::onUpdate() {
  engine::AnimationController* animation = anim.get();
  // Without an animation the text stays hidden, as onCreate left it.
  if (!animation) return;
  const float life = animation->currentStateNormalizedTime();
  const engine::Vec3 at = placed_ + engine::Vec3{0.0f, heightAt(life), 0.0f};
  transform().setLocalPosition(at);
  if (engine::RectPlacement* rect = placement.get()) rect->anchoredPosition = {at.x, at.y};
  if (engine::Text* label = text.get()) label->colour.a = opacityAt(life);
}

}  // namespace hunt
