#pragma once

// The engine's math vocabulary. Game code uses these aliases and functions, never GLM directly.
//
// World: left-handed, +X right, +Y up, +Z forward. Angles are degrees everywhere in this API.
// Quaternion maths is GLM's plain column-vector maths: rotate(a * b, v) applies b first, and a
// positive angle about +Y turns +Z towards +X, about +X turns +Z towards -Y (looks down), about +Z
// turns +X towards +Y.

#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kOne{1.0f, 1.0f, 1.0f};

// ---- Scalars -------------------------------------------------------------------------------

inline float clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// a + b, held at the ends of the int range: counters and stored values may be anything a hand
// edit wrote.
int saturatingAdd(int a, int b);

// Where value sits between a and b, clamped to 0..1; 0 when a == b.
float inverseLerp(float a, float b, float value);

// Wraps t into [0, length); length must be positive.
float repeat(float t, float length);
// Bounces t between 0 and length.
float pingPong(float t, float length);

// True when a and b differ by at most tolerance, scaled up for magnitudes above 1.
bool approximately(float a, float b, float tolerance = kEpsilon);

// Shortest signed difference from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// Blends along the shortest way round; the result is not wrapped.
float lerpAngle(float a, float b, float t);

// Steps by at most maxDelta without passing target; a negative maxDelta steps away.
float moveTowards(float current, float target, float maxDelta);
// As moveTowards, the shortest way round; returns target itself once within reach.
float moveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring towards target that never overshoots it. velocity is the caller's state
// and must persist between calls. smoothTime is roughly the time to reach the target (at least
// 0.0001); maxSpeed caps the speed (pass kInfinity for none). A deltaSeconds <= 0 changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaSeconds);
// Works the shortest way round; the result is not wrapped.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaSeconds);

// ---- Vectors -------------------------------------------------------------------------------

inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }
inline float magnitude(Vec3 v) { return glm::length(v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(b - a); }
inline Vec3 scale(Vec3 a, Vec3 b) { return a * b; }
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Unit length, or zero for vectors shorter than kEpsilon.
Vec3 normalized(Vec3 v);
// Component of v along onNormal (any length); zero for a degenerate normal.
Vec3 project(Vec3 v, Vec3 onNormal);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
// Mirrors direction off the plane with the given unit normal.
Vec3 reflect(Vec3 direction, Vec3 normal);

// Turns the direction along the arc and blends the length linearly.
Vec3 slerp(Vec3 a, Vec3 b, float t);
Vec3 slerpUnclamped(Vec3 a, Vec3 b, float t);

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
// maxSpeed limits the length of the velocity, not each component.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaSeconds);

bool approximately(Vec3 a, Vec3 b, float tolerance = kEpsilon);

// Unsigned angle in 0..180; 0 when either vector is shorter than kEpsilon.
float angle(Vec3 from, Vec3 to);
// angle(from, to), positive when turning from -> to is a positive turn about axis.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

// ---- Rotations -----------------------------------------------------------------------------

Quat identity();
// Positive degrees turn by the right-hand rule about axis (any length); a zero axis gives identity.
Quat angleAxis(float degrees, Vec3 axis);

// Roll about Z first, then pitch about X, then yaw about Y.
Quat fromEuler(Vec3 degrees);
Quat fromEuler(float x, float y, float z);
// Inverse of fromEuler with each angle in [0, 360). Pitch is read within +-90 degrees; at straight
// up or down the roll is folded into the yaw.
Vec3 toEuler(Quat q);

// Maps +Z to forward and keeps +Y as close to up as possible. A zero forward gives identity; an
// up parallel to forward falls back to the shortest turn from +Z.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Shortest turn taking from's direction to to's; identity if either is zero.
Quat fromToRotation(Vec3 from, Vec3 to);

Quat inverse(Quat q);
// Inline: every world position and pose is a chain of these.
inline Vec3 rotate(Quat q, Vec3 v) { return q * v; }

// Both take the shortest path; slerp keeps a constant angular speed, nlerp is cheaper.
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
Quat nlerp(Quat a, Quat b, float t);

// Turns from towards to by at most maxDegrees; a negative maxDegrees turns away.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Angle of the turn from a to b, in 0..180.
float angle(Quat a, Quat b);

}  // namespace math
}  // namespace engine
