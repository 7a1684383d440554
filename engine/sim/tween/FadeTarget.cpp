/*
 * Reads and writes a widget's opacity through a raw pointer into it, asserting first that the
 * handle still finds the widget.
 */
#include "tween/FadeTarget.h"

#include "core/Assert.h"

namespace engine {

bool FadeTarget::sameAs(const FadeTarget& other) const {
  Component* mine = component();
  // Two empty targets do not count as the same.
  return mine && mine == other.component();
}

float FadeTarget::alpha() const {
  ENGINE_ASSERT(component(), "alpha() of a fade target whose widget is gone");
  return *alpha_;
}

void FadeTarget::setAlpha(float alpha) const {
  ENGINE_ASSERT(component(), "setAlpha() on a fade target whose widget is gone");
  *alpha_ = alpha;
}

}  // namespace engine
