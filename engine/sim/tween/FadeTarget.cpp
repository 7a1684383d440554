#include "tween/FadeTarget.h"

#include "core/Assert.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace engine {

FadeTarget::FadeTarget(Text& text) : component_(static_cast<Component*>(&text)), isText_(true) {}

FadeTarget::FadeTarget(CanvasGroup& group) : component_(static_cast<Component*>(&group)) {}

bool FadeTarget::sameAs(const FadeTarget& other) const {
  Component* mine = component();
  return mine && mine == other.component();
}

float FadeTarget::alpha() const {
  Component* c = component();
  ENGINE_ASSERT(c, "alpha() of a fade target whose widget is gone");
  return isText_ ? static_cast<Text*>(c)->colour.a : static_cast<CanvasGroup*>(c)->alpha;
}

void FadeTarget::setAlpha(float alpha) const {
  Component* c = component();
  ENGINE_ASSERT(c, "setAlpha() on a fade target whose widget is gone");
  if (isText_) {
    static_cast<Text*>(c)->colour.a = alpha;
  } else {
    static_cast<CanvasGroup*>(c)->alpha = alpha;
  }
}

}  // namespace engine
