#include "math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine::math {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Angles and near-parallel tests lose too much in float; these work in double.
glm::dvec3 toDouble(Vec3 v) { return glm::dvec3(v); }

// A unit vector perpendicular to the unit vector n, preferring one in the horizontal plane so a
// half turn about it reads as a yaw.
glm::dvec3 perpendicular(glm::dvec3 n) {
  glm::dvec3 p = glm::dvec3(0.0, 1.0, 0.0) - n * n.y;
  if (glm::dot(p, p) < 1e-6) p = glm::dvec3(1.0, 0.0, 0.0) - n * n.x;
  return glm::normalize(p);
}

Quat fromAxisRadians(glm::dvec3 unitAxis, double radians) {
  const double half = radians * 0.5;
  const glm::dvec3 v = unitAxis * std::sin(half);
  return Quat(static_cast<float>(std::cos(half)), static_cast<float>(v.x), static_cast<float>(v.y),
              static_cast<float>(v.z));
}

// Radians between two non-zero vectors. atan2 keeps full precision near 0 and 180 where acos of
// the dot product does not.
double radiansBetween(glm::dvec3 a, glm::dvec3 b) {
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

float wrap360(double degrees) {
  float r = std::fmod(static_cast<float>(degrees), 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle rounds up to exactly 360 above.
  if (r >= 360.0f) r = 0.0f;
  return r + 0.0f;  // no negative zero
}

// The spring's constants for one step of smoothDamp: the smooth time it really uses, its
// stiffness and the step's decay.
struct DampStep {
  float smoothTime;
  float omega;
  float decay;
};

DampStep dampStep(float smoothTime, float deltaSeconds) {
  DampStep step;
  step.smoothTime = std::max(0.0001f, smoothTime);
  step.omega = 2.0f / step.smoothTime;
  const float x = step.omega * deltaSeconds;
  // Cheap, accurate stand-in for exp(-x) over the range that matters.
  step.decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return step;
}

}  // namespace

int saturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---- Scalars -------------------------------------------------------------------------------

float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return clamp01((value - a) / (b - a));
}

float repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  // Rounding in the division can land a hair outside the range either way.
  if (r < 0.0f) r += length;
  if (r >= length) r = 0.0f;
  return r;
}

float pingPong(float t, float length) {
  const float r = repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}

bool approximately(float a, float b, float tolerance) {
  const float magnitude = std::max({1.0f, std::fabs(a), std::fabs(b)});
  return std::fabs(a - b) <= tolerance * magnitude;
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if (std::fabs(d) <= maxDelta) return target;
  return current + (d < 0.0f ? -maxDelta : maxDelta);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  const float d = deltaAngle(current, target);
  if (std::fabs(d) <= maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTimeAsked, float maxSpeed,
                 float deltaSeconds) {
  if (!(deltaSeconds > 0.0f)) return current;
  const auto [smoothTime, omega, decay] = dampStep(smoothTimeAsked, deltaSeconds);

  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * deltaSeconds;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Arriving beyond the target means this step crossed it: stop there, at rest.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaSeconds) {
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    deltaSeconds);
}

// ---- Vectors -------------------------------------------------------------------------------

Vec3 normalized(Vec3 v) {
  const float length = magnitude(v);
  if (length < kEpsilon) return kZero;
  return v / length;
}

Vec3 project(Vec3 v, Vec3 onNormal) {
  const float sq = sqrMagnitude(onNormal);
  if (sq < kEpsilon * kEpsilon) return kZero;
  return onNormal * (dot(v, onNormal) / sq);
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }

Vec3 reflect(Vec3 direction, Vec3 normal) { return direction - 2.0f * dot(normal, direction) * normal; }

Vec3 slerpUnclamped(Vec3 a, Vec3 b, float t) {
  const glm::dvec3 da = toDouble(a);
  const glm::dvec3 db = toDouble(b);
  const double lengthA = glm::length(da);
  const double lengthB = glm::length(db);
  if (lengthA < kEpsilon || lengthB < kEpsilon) return lerpUnclamped(a, b, t);

  const glm::dvec3 ua = da / lengthA;
  const glm::dvec3 ub = db / lengthB;
  glm::dvec3 axis = glm::cross(ua, ub);
  const double axisLength = glm::length(axis);
  if (axisLength < 1e-10) {
    if (glm::dot(ua, ub) > 0.0) return lerpUnclamped(a, b, t);
    axis = perpendicular(ua);
  } else {
    axis /= axisLength;
  }
  const Quat turn = fromAxisRadians(axis, radiansBetween(ua, ub) * t);
  const float length = static_cast<float>(lengthA + (lengthB - lengthA) * t);
  return rotate(turn, Vec3(ua)) * length;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 d = target - current;
  const float length = magnitude(d);
  if (length == 0.0f || length <= maxDistanceDelta) return target;
  return current + d * (maxDistanceDelta / length);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTimeAsked, float maxSpeed,
                float deltaSeconds) {
  if (!(deltaSeconds > 0.0f)) return current;
  const auto [smoothTime, omega, decay] = dampStep(smoothTimeAsked, deltaSeconds);

  const Vec3 originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  Vec3 change = current - target;
  const float sq = sqrMagnitude(change);
  if (sq > maxChange * maxChange) change *= maxChange / std::sqrt(sq);
  target = current - change;

  const Vec3 temp = (velocity + omega * change) * deltaSeconds;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = target + (change + temp) * decay;

  if (dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = kZero;
  }
  return output;
}

bool approximately(Vec3 a, Vec3 b, float tolerance) {
  const float magnitudeScale = std::max({1.0f, magnitude(a), magnitude(b)});
  return distance(a, b) <= tolerance * magnitudeScale;
}

float angle(Vec3 from, Vec3 to) {
  const glm::dvec3 a = toDouble(from);
  const glm::dvec3 b = toDouble(to);
  if (glm::length(a) < kEpsilon || glm::length(b) < kEpsilon) return 0.0f;
  return static_cast<float>(radiansBetween(a, b) * kRadToDeg);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = angle(from, to);
  const double side = glm::dot(toDouble(axis), glm::cross(toDouble(from), toDouble(to)));
  return side < 0.0 ? -unsignedAngle : unsignedAngle;
}

// ---- Rotations -----------------------------------------------------------------------------

Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

Quat angleAxis(float degrees, Vec3 axis) {
  const glm::dvec3 a = toDouble(axis);
  const double length = glm::length(a);
  if (length < kEpsilon) return identity();
  return fromAxisRadians(a / length, degrees * kDegToRad);
}

Quat fromEuler(float x, float y, float z) {
  return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}

Quat fromEuler(Vec3 degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }

Vec3 toEuler(Quat q) {
  // Writing q = qY * qX * qZ out in half angles gives
  //   (w + x, y - z) = (cos hx + sin hx) * (cos(hy - hz), sin(hy - hz))
  //   (w - x, y + z) = (cos hx - sin hx) * (cos(hy + hz), sin(hy + hz))
  // so each pair's length and direction give pitch and the yaw/roll sum and difference. Unlike
  // asin of a matrix entry this stays well conditioned right up to pitch +-90, where one pair
  // vanishes and only the other's angle is meaningful. Scale drops out, so q need not be unit.
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  const double plus = std::hypot(w + x, y - z);
  const double minus = std::hypot(w - x, y + z);
  if (plus + minus == 0.0) return kZero;

  const double pitch = 2.0 * std::atan2(plus - minus, plus + minus);
  double difference = std::atan2(y - z, w + x);
  double sum = std::atan2(y + z, w - x);
  const double gimbal = 1e-6 * (plus + minus);
  if (minus <= gimbal) {
    sum = difference;  // straight down: fold roll into yaw
  } else if (plus <= gimbal) {
    difference = sum;  // straight up
  }
  return Vec3(wrap360(pitch * kRadToDeg), wrap360((sum + difference) * kRadToDeg),
              wrap360((sum - difference) * kRadToDeg));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  glm::dvec3 a = toDouble(from);
  glm::dvec3 b = toDouble(to);
  const double lengthA = glm::length(a);
  const double lengthB = glm::length(b);
  if (lengthA < kEpsilon || lengthB < kEpsilon) return identity();
  a /= lengthA;
  b /= lengthB;

  const glm::dvec3 c = glm::cross(a, b);
  const double d = glm::dot(a, b);
  if (d < 0.0 && glm::length(c) < 1e-10) {
    const glm::dvec3 p = perpendicular(a);
    return Quat(0.0f, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  }
  // (1 + cos, sin * axis) is the doubled-angle form; normalising halves it.
  const glm::dquat q = glm::normalize(glm::dquat(1.0 + d, c.x, c.y, c.z));
  return Quat(q);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = normalized(forward);
  if (f == kZero) return identity();
  const Vec3 right = cross(normalized(up), f);
  const float rightLength = magnitude(right);
  if (rightLength < kEpsilon) return fromToRotation(kForward, f);

  const Vec3 r = right / rightLength;
  const glm::mat3 basis(r, cross(f, r), f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat inverse(Quat q) { return glm::inverse(q); }

Quat slerpUnclamped(Quat a, Quat b, float t) {
  const glm::dquat qa = glm::normalize(glm::dquat(a));
  glm::dquat step = glm::conjugate(qa) * glm::normalize(glm::dquat(b));
  if (step.w < 0.0) step = -step;  // shortest path

  const glm::dvec3 v(step.x, step.y, step.z);
  const double s = glm::length(v);
  if (s < 1e-12) return Quat(qa);
  const double half = std::atan2(s, step.w) * t;
  const glm::dvec3 axis = v / s * std::sin(half);
  return Quat(qa * glm::dquat(std::cos(half), axis.x, axis.y, axis.z));
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

float angle(Quat a, Quat b) {
  // Scale-free, so unnormalised inputs are fine; |w| folds q and -q together.
  const glm::dquat d = glm::conjugate(glm::dquat(a)) * glm::dquat(b);
  const double s = glm::length(glm::dvec3(d.x, d.y, d.z));
  return static_cast<float>(2.0 * std::atan2(s, std::fabs(d.w)) * kRadToDeg);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float total = angle(from, to);
  if (total == 0.0f || maxDegrees >= total) return to;
  return slerpUnclamped(from, to, maxDegrees / total);
}

}  // namespace engine::math
