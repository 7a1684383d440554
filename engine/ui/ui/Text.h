#pragma once

#include <string>
#include <utility>

#include "core/Component.h"

namespace engine {

// A line of text on the interface. Drawn by the renderer; headless runs read it back (console).
class Text : public Component {
 public:
  struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;  // a is the opacity
  };

  explicit Text(std::string initial = {}) : text(std::move(initial)) {}

  // Where the line sits across its rectangle (it is always centred up and down): a counter
  // beside its icon reads from the left, one beside a button from the right.
  enum class Align { Centre, Left, Right };

  std::string text;
  Colour colour;
  // Letters' height in interface units, at most; 0 or less: the interface's text size. Drawn no
  // smaller than the painter's smallest text and no taller than the box lets it.
  float size = 0.0f;
  bool shadow = false;  // a dark copy just below and right of it, to read over a busy picture
  Align align = Align::Centre;

  // Its own opacity (what a fade changes), and that faded by the enclosing canvas groups: what a
  // reader of the screen would see.
  float& opacity() { return colour.a; }
  float visibleAlpha() const;
};

}  // namespace engine
