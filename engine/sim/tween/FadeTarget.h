#pragma once

#include "core/Component.h"
#include "core/Object.h"

namespace engine {

class CanvasGroup;
class Text;

// Something whose opacity can be faded: a text's colour alpha or a canvas group's alpha. Holds a
// handle, so it reads as gone once the widget is destroyed.
class FadeTarget {
 public:
  FadeTarget() = default;
  FadeTarget(Text& text);          // NOLINT(google-explicit-constructor): stands in for the widget
  FadeTarget(CanvasGroup& group);  // NOLINT(google-explicit-constructor)

  // The widget, or null once it is destroyed (or for an empty target).
  Component* component() const { return component_.get(); }
  bool sameAs(const FadeTarget& other) const;

  // Both need a live widget.
  float alpha() const;
  void setAlpha(float alpha) const;

 private:
  Handle<Component> component_;
  bool isText_ = false;
};

}  // namespace engine
