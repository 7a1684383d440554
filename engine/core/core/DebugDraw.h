#pragma once

#include "math/Math.h"

namespace engine {

// Receives the debug shapes that components draw in their debug-drawing hook; a renderer
// implements it, tests record it.
class DebugDraw {
 public:
  struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  };
  virtual ~DebugDraw() = default;
  virtual void line(Vec3 from, Vec3 to, Colour colour) = 0;
  virtual void wireSphere(Vec3 centre, float radius, Colour colour) = 0;
  virtual void wireBox(Vec3 centre, Quat rotation, Vec3 halfExtents, Colour colour) = 0;
};

}  // namespace engine
