#pragma once

#include <LinearMath/btVector3.h>

namespace engine {

// The first touch of a round shape (a core segment grown by a radius: a capsule, or a sphere when
// the segment is a point) moving straight, without turning, into a triangle: exact, where a
// general convex cast would close in on it step by step through support points. Conservative
// advancement on the exact distance: each step goes as far as the gap along the current closest
// direction allows, so it never passes the touch, lands on a face in one step and on an edge or
// a corner in a few.
struct RoundCast {
  static constexpr btScalar kTolerance = 1e-4f;  // metres of gap that count as touching
  static constexpr int kMaxSteps = 32;

  struct Hit {
    btScalar fraction = 1;  // of the motion, at the touch
    btVector3 normal;       // unit, from the triangle towards the shape
    btVector3 point;        // on the triangle
  };

  // The shape's core runs from a to b at the start; it moves by motion. False when it does not
  // touch the triangle on the way or, touching at the start, moves away from it. A shape that
  // starts touching (or inside) and moves further in touches at fraction 0.
  static bool cast(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                   const btVector3* triangle, Hit& hit);

  // The closest points of the segment a-b and the triangle (on the segment, on the triangle);
  // returns their distance, 0 where the segment pierces the triangle.
  static btScalar closest(const btVector3& a, const btVector3& b, const btVector3* triangle,
                          btVector3& onSegment, btVector3& onTriangle);
};

}  // namespace engine
