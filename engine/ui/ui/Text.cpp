/*
 * Clamps a text's own alpha to 0..1 before canvas groups fade it.
 */
#include "ui/Text.h"

#include "math/Math.h"
#include "ui/CanvasGroup.h"

namespace engine {

float Text::visibleAlpha() const {
  return math::clamp01(colour.a) * CanvasGroup::effectiveAlpha(gameObject());
}

}  // namespace engine
