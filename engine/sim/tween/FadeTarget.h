#pragma once

#include <concepts>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {

// Something whose opacity can be faded: a widget with an `opacity()` it lends out (a text's colour
// alpha, a canvas group's alpha). Holds a handle, so it reads as gone once the widget is
// destroyed; the opacity is touched only while the handle still reads the widget.
class FadeTarget {
 public:
  FadeTarget() = default;
  template <class Widget>
  requires std::derived_from<Widget, Component> && requires(Widget& w) {
    { w.opacity() } -> std::same_as<float&>;
  }
  FadeTarget(Widget& widget)  // NOLINT(google-explicit-constructor): stands in for the widget
      : component_(static_cast<Component*>(&widget)), alpha_(&widget.opacity()) {}

  // The widget, or null once it is destroyed (or for an empty target).
  Component* component() const { return component_.get(); }
  bool sameAs(const FadeTarget& other) const;

  // Both need a live widget.
  float alpha() const;
  void setAlpha(float alpha) const;

 private:
  Handle<Component> component_;
  float* alpha_ = nullptr;  // inside the widget
};

}  // namespace engine
