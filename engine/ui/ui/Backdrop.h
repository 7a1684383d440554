#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// A panel's own fill, drawn under its widgets: it dims what lies beneath and, like a panel's
// image on a phone, stops pointer presses from reaching the buttons drawn before it.
class Backdrop : public Component {
 public:
  Vec4 colour{0.02f, 0.05f, 0.04f, 0.88f};  // rgb and opacity, before the canvas groups' fade
};

}  // namespace engine
