/*
 * Finds when a moving segment with a radius first touches a triangle. The cast repeatedly measures
 * the distance from the moved core to the triangle, then advances by the gap that remains along
 * the closest direction. That distance comes from a piercing test, then from point-to-triangle and
 * segment-to-edge candidates. Nothing is kept between calls; the hit is written only on success.
 */
#include "physics/RoundCast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr btScalar kTiny = 1e-12f;

// The point of the triangle closest to p (by the triangle's Voronoi regions).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the quotient is the projection's position along
  // the edge, from 0 to 1.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Inside the face, va, vb and vc are the unnormalised barycentric weights of a, b and c.
  const btScalar denominator = 1 / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The closest points of segments p1-q1 and p2-q2.
void closestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                       btVector3& c1, btVector3& c2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kTiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denominator = a * e - b * b;
      // Parallel segments have no single closest pair, so s stays 0 and t is solved from it.
      s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      // Clamping t moves the second point, so s must be solved again for that end.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}
}  // namespace

btScalar RoundCast::closest(const btVector3& a, const btVector3& b, const btVector3* t, btVector3& onSegment,
                            btVector3& onTriangle) {
  // Where the segment crosses the triangle's plane inside the triangle, they meet.
  const btVector3 normal = (t[1] - t[0]).cross(t[2] - t[0]);
  const btScalar da = normal.dot(a - t[0]), db = normal.dot(b - t[0]);
  if ((da <= 0 && db >= 0) || (da >= 0 && db <= 0)) {
    const btScalar span = da - db;
    // The normal's length cancels in the ratio: da = 3 and db = -1 put the crossing 3/4 of the way
    // to b.
    const btVector3 crossing = std::abs(span) > kTiny ? a + (b - a) * (da / span) : a;
    const btVector3 inTriangle = closestOnTriangle(crossing, t[0], t[1], t[2]);
    if ((inTriangle - crossing).length2() <= kTiny && std::abs(span) > kTiny) {
      onSegment = onTriangle = crossing;
      return 0;
    }
  }
  // Else the nearest of: each end to the triangle, the segment to each edge.
  onSegment = a;
  onTriangle = closestOnTriangle(a, t[0], t[1], t[2]);
  btScalar best = (onTriangle - a).length2();
  // A sphere's core is a point, so a's distance is already the answer.
  if ((b - a).length2() > kTiny) {
    const btVector3 fromB = closestOnTriangle(b, t[0], t[1], t[2]);
    if (const btScalar d = (fromB - b).length2(); d < best) {
      best = d;
      onSegment = b;
      onTriangle = fromB;
    }
    for (int i = 0; i < 3; ++i) {
      btVector3 s, e;
      closestOnSegments(a, b, t[i], t[(i + 1) % 3], s, e);
      if (const btScalar d = (e - s).length2(); d < best) {
        best = d;
        onSegment = s;
        onTriangle = e;
      }
    }
  }
  return std::sqrt(best);
}

bool RoundCast::cast(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                     const btVector3* triangle, Hit& hit) {
  btScalar fraction = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const btVector3 offset = motion * fraction;
    btVector3 onSegment, onTriangle;
    const btScalar distance = closest(a + offset, b + offset, triangle, onSegment, onTriangle);
    btVector3 normal;
    if (distance > kTiny) {
      normal = (onSegment - onTriangle) / distance;
    } else {
      // The core touches the triangle: its face's normal, against the motion.
      normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
      const btScalar length = normal.length();
      if (!(length > kTiny)) return false;
      normal /= length;
      // Turned this way, a core already in the triangle counts as moving in, whichever side it
      // came from.
      if (normal.dot(motion) > 0) normal = -normal;
    }
    const btScalar gap = distance - radius;
    // The distance of two convex shapes moving straight is convex in time: once it no longer
    // falls, it never will.
    const btScalar approach = -motion.dot(normal);
    // Tested before the gap, so a shape that touches but moves away is no hit; it also keeps the
    // division below positive.
    if (approach <= SIMD_EPSILON) return false;
    // An overlap at the start gives a negative gap and so a hit at fraction 0.
    if (gap <= kTolerance) {
      hit.fraction = fraction;
      hit.normal = normal;
      hit.point = onTriangle;
      return true;
    }
    // With distance 3, radius 1 and a motion of 4 straight at a face, the gap 2 / 4 gives fraction
    // 0.5, where the next pass finds gap 0.
    fraction += gap / approach;
    if (fraction > 1) return false;
  }
  return false;
}

}  // namespace engine
