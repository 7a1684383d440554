/*
 * Multiplies the text's own alpha, clamped to 0..1, by its object's effective canvas group alpha.
 */
#include "platform/ui/Text.h"

#include "platform/math/Math.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

float Text::visibleAlpha() const {
  return math::clamp01(colour.a) * CanvasGroup::effectiveAlpha(gameObject());
}

}  // namespace engine
