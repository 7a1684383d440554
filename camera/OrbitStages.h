#pragma once

#include "math/Math.h"

namespace hunt::orbit {

// The stages of the third-person placement, one job each, in the order CameraControl runs them:
// angles, distance from the zoom, pivot points, rotation, direction, the collision cast's numbers,
// the near plane's clearance, the smoothing of the correction, offsets, zoom input, the orbit
// decision and the placement itself. Pure functions of their inputs (all metres, degrees and
// seconds); the component keeps the state between frames and does the cast.

// Orbit angles from the look input: the pitch with its recoil within the orbit's limits, the yaw
// only wrapped (CameraControl::ClampAngle).
struct Angles {
  float vertical = 0.0f;
  float horizontal = 0.0f;
};
Angles anglesFromLook(float yaw, float pitch, float recoilPitch, float verticalMin, float verticalMax);

// The camera distance in use eases towards the wanted zoom distance, at 9 per second.
float easeDistance(float smoothed, float zoom, float smoothDt);

// Where the orbit's line starts: the shoulder point, the line the camera travels; and the point a
// quarter of the shoulder height above it, from which a narrow cast clears the ground in every
// stance.
struct PivotPoints {
  engine::Vec3 shoulder{0.0f, 0.0f, 0.0f};
  engine::Vec3 raised{0.0f, 0.0f, 0.0f};
};
PivotPoints pivotPoints(engine::Vec3 base, engine::Vec3 up, float shoulderHeight);

// The orbit rotation eases towards the angles; the factor is divided by the time scale, so slow
// motion does not slow the orbit.
engine::Quat easeRotation(engine::Quat current, Angles angles, float smoothDt, float timeScale);

// From the shoulder point towards the camera per unit of distance: straight back, plus the
// sideways offset spread over the distance so that the camera keeps it at any distance. Near zero
// distance the sideways term would blow up, and the last direction holds.
engine::Vec3 directionTowardsCamera(engine::Quat rotation, float sideOffset, float smoothed,
                                    engine::Vec3 last);

// How far the collision cast goes (metres along the direction of `length` metres per unit): the
// wanted distance or the one in use, whichever is longer.
float castReach(float zoom, float used, float length);
// The collision correction (distance units, 0 or less) for a hit `hitDistance` metres along the
// cast, measured against the distance in use so that an easing camera never lands in front of the
// shoulder point.
float correctionFromHit(float hitDistance, float length, float used, float padding);
// A hit this close to the cast's origin means the sphere started in contact.
bool startedInContact(float hitDistance);

// The near plane's clearance: the cast sphere is at least as wide as the lens's near plane
// reaches, so that no corner of it enters what the cast found free.
float castRadius(float sphereSize, float viewClearance);

// The correction in use eases towards this frame's, but never lies further out than the sphere's
// hit: a wall that comes between takes effect in the same frame.
float easeCorrection(float current, float target, float& velocity, float smoothTime, float dt);

// The shoulder offset eases towards its target, each component at 6 per second.
engine::Vec2 easeOffset(engine::Vec2 current, engine::Vec2 target, float smoothDt);

// The blend back ends once the eased distance is within 0.2 of the switch distance.
bool blendBackDone(float smoothed, float switchDistance);

// The wanted distance from aiming and the wheel: aiming saves it and, once the weapon is ready,
// pulls in to the least zoom; letting go gives the saved one back; the wheel zooms only while the
// toggle is held for orbiting.
struct Zoom {
  float distance = 0.0f;  // zoomDistance
  float saved = 0.0f;     // previousZoomDist
  bool holding = false;   // zoomState: saved holds a value
};
struct ZoomInput {
  bool aiming = false;
  bool weaponReady = false;  // readied, and no melee swing pending
  bool rotating = false;
  float wheel = 0.0f;
};
Zoom zoomFromInput(Zoom zoom, const ZoomInput& input, float minZoom, float maxZoom);

// The camera orbits on its own while the toggle is held, or while the player does nothing at
// all; otherwise the aim pivot carries the orbit and the player's aim turns with it.
struct Activity {
  bool rotating = false;
  float moveX = 0.0f;
  float moveY = 0.0f;
  bool fireHeld = false;
  bool grenadeHeld = false;
  bool meleePressed = false;
  bool weaponJustReleased = false;  // less than 0.1 s since the weapon's last release
  bool offhandThrow = false;
  bool constantLooking = false;
  bool aiming = false;
};
bool orbitsOnItsOwn(const Activity& activity);

// Where the orbiting object goes: out along the direction by the distance in use plus the
// correction, never in front of the shoulder point.
engine::Vec3 placement(engine::Vec3 base, engine::Vec3 direction, float correction, float smoothed,
                       engine::Vec3 up, float shoulderHeight);

}  // namespace hunt::orbit
