/*
 * Turns look angles, zoom input and cast hits into a third-person camera position, with the caller
 * passing last frame's values in and storing the results. Distances along the orbit are multiples
 * of a direction vector that is longer than one metre when there is a side offset, so cast results
 * in metres are divided by its length before they are compared. The eased distance feeds the
 * direction, the hit correction and the placement, so one frame must use the same value for them.
 */
#include "camera/OrbitStages.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraControl.h"

namespace hunt::orbit {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kMinPlacementDistance = 0.01f;  // metres; below it the direction keeps its last value
constexpr float kStartContact = 1e-3f;          // metres; a hit this close to the origin started in contact
}  // namespace

Angles anglesFromLook(float yaw, float pitch, float recoilPitch, float verticalMin, float verticalMax) {
  Angles angles;
  angles.horizontal = yaw;
  angles.vertical = pitch + recoilPitch;
  angles.vertical = CameraControl::ClampAngle(angles.vertical, verticalMin, verticalMax);
  angles.horizontal = CameraControl::ClampAngle(angles.horizontal, -360.0f, 360.0f);
  return angles;
}

float easeDistance(float smoothed, float zoom, float smoothDt) {
  return math::lerp(smoothed, zoom, smoothDt * 9.0f);
}

PivotPoints pivotPoints(Vec3 base, Vec3 up, float shoulderHeight) {
  return {base + up * shoulderHeight, base + up * shoulderHeight * 1.25f};
}

Quat easeRotation(Quat current, Angles angles, float smoothDt, float timeScale) {
  // timeScale must not be zero, since it divides the factor.
  return math::slerp(current, math::fromEuler(-angles.vertical, angles.horizontal, 0.0f),
                     smoothDt * 0.35f * 60.0f / timeScale);
}

Vec3 directionTowardsCamera(Quat rotation, float sideOffset, float smoothed, Vec3 last) {
  if (std::fabs(smoothed) < kMinPlacementDistance) return last;
  // With offset 0.4 and distance 2, x is -0.2 per unit, which gives 0.4 m sideways at full
  // distance; a correction shortens both parts together, keeping the camera on the cast line.
  return math::rotate(rotation, Vec3(-sideOffset / smoothed, 0.0f, -1.0f));
}

float castReach(float zoom, float used, float length) { return std::max(zoom, used) * length; }

float correctionFromHit(float hitDistance, float length, float used, float padding) {
  // With length 1, a hit at 3, 4 in use and padding -0.5 give -1.5, which places the camera at
  // 2.5.
  return std::min(0.0f, hitDistance / length - used + padding);
}

bool startedInContact(float hitDistance) { return hitDistance <= kStartContact; }

float castRadius(float sphereSize, float viewClearance) { return std::max(sphereSize, viewClearance); }

float easeCorrection(float current, float target, float& velocity, float smoothTime, float dt) {
  // The 0.5 offsets a padding of -0.5: a target of -1.5 caps the result at -1, exactly at the hit.
  return std::min(target + 0.5f,
                  math::smoothDamp(current, target, velocity, smoothTime, math::kInfinity, dt));
}

Vec2 easeOffset(Vec2 current, Vec2 target, float smoothDt) {
  return Vec2(math::lerp(current.x, target.x, smoothDt * 6.0f),
              math::lerp(current.y, target.y, smoothDt * 6.0f));
}

// The margin ends the blend although easing only creeps towards its goal: 0.65 finishes below
// 0.85.
bool blendBackDone(float smoothed, float switchDistance) { return smoothed < switchDistance + 0.2f; }

Zoom zoomFromInput(Zoom zoom, const ZoomInput& input, float minZoom, float maxZoom) {
  if (input.aiming) {
    // Saved only on the first aiming frame; later the distance may already be minZoom.
    if (!zoom.holding) {
      zoom.saved = zoom.distance;
      zoom.holding = true;
    }
    if (input.weaponReady) zoom.distance = minZoom;
  } else {
    if (zoom.holding) {
      zoom.distance = zoom.saved;
      zoom.holding = false;
    }
    if (input.rotating) zoom.distance = math::clamp(zoom.distance + input.wheel * -5.0f, minZoom, maxZoom);
  }
  return zoom;
}

bool orbitsOnItsOwn(const Activity& a) {
  bool idle = a.moveX == 0.0f && a.moveY == 0.0f && !a.fireHeld && !a.grenadeHeld && !a.meleePressed &&
              !a.weaponJustReleased && !a.offhandThrow && !a.constantLooking && !a.aiming;
  return a.rotating || idle;
}

Vec3 placement(Vec3 base, Vec3 direction, float correction, float smoothed, Vec3 up, float shoulderHeight) {
  float distance = std::max(0.0f, correction + smoothed);
  return base + direction * distance + up * shoulderHeight;
}

}  // namespace hunt::orbit
