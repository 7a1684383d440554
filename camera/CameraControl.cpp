#include "camera/CameraControl.h"

#include <cmath>
#include <string>

#include "anim/AnimationController.h"
#include "camera/OrbitStages.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "fps/AimSights.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerFigure.h"
#include "fps/PlayerWalker.h"
#include "fps/ViewAnims.h"
#include "fps/WeaponSway.h"
#include "fps/WeaponUnit.h"
#include "fps/WorldShifter.h"
#include "input/Input.h"
#include "physics/Physics.h"
#include "render/Camera.h"

namespace hunt {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kScriptedMoveWindow = 0.75f;  // seconds the follow snaps after a scripted move
constexpr float kGroundedFall = 1.25f;        // metres of fall still counted as standing
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
  return math::clamp(std::fmod(angle, 360.0f), min, max);
}

float CameraControl::NearPlaneReach(float nearClip, float fieldOfViewDegrees, float aspect) {
  float tanHalf = std::tan(fieldOfViewDegrees * kRadiansPerDegree * 0.5f);
  return nearClip * std::sqrt(1.0f + tanHalf * tanHalf * (1.0f + aspect * aspect));
}

// ---- Set-up -----------------------------------------------------------------------------------

void CameraControl::onCreate() {
  if (playerObj) setUp();
}

void CameraControl::onStart() {
  if (!setUpDone_) setUp();
}

Transform* CameraControl::playerObjTransform() const {
  GameObject* player = playerObj.get();
  return player ? &player->transform() : nullptr;
}

Transform* CameraControl::mainCameraTransform() const {
  GameObject* camera = mainCamera_.get();
  return camera ? &camera->transform() : nullptr;
}

Transform* CameraControl::pivot() const { return myTransform().parent(); }

void CameraControl::setUp() {
  setUpDone_ = true;
  // The main camera, and the lens whose near plane the view keeps out of walls.
  engine::Camera* main = engine::Camera::main(world());
  mainCamera_ = main ? &main->gameObject() : nullptr;
  engine::Camera* ownLens = gameObject().getComponent<engine::Camera>();
  lens_ = ownLens ? ownLens : main;
  GameObject* player = playerObj.get();
  // The player's core, and through it the weapon object.
  core_ = player ? player->getComponent<engine::PlayerCore>() : nullptr;
  if (engine::PlayerCore* core = core_.get(); core && core->weaponObj) weaponObj = core->weaponObj;
  GameObject* weapons = weaponObj.get();
  // The kit units on the aim pivot, the weapon object and the player.
  Transform* parent = pivot();
  GameObject* pivotObject = parent ? &parent->gameObject() : nullptr;
  look_ = pivotObject ? pivotObject->getComponent<engine::LookInput>() : nullptr;
  sway_ = weapons ? weapons->getComponent<engine::WeaponSway>() : nullptr;
  walker_ = player ? player->getComponent<engine::PlayerWalker>() : nullptr;
  sights_ = player ? player->getComponent<engine::AimSights>() : nullptr;
  anims_ = pivotObject ? pivotObject->getComponent<engine::ViewAnims>() : nullptr;
  arsenal_ = weapons ? weapons->getComponentInChildren<engine::PlayerArsenal>(true) : nullptr;
  input_ = player ? player->getComponent<engine::KitInput>() : nullptr;
  // Optional: a world shifter, whose re-centres the follow snaps to.
  shifter_ = player ? player->getComponent<engine::WorldShifter>() : nullptr;
  // The camera object's own animation, which writes CameraAnglesAnim.
  animator_ = gameObject().getComponent<engine::AnimationController>();
  // Third person starts from the authored shoulder offset and no distance.
  offsetAmt = offset;
  currentDistance = 0.0f;
  zoomDistance = 0.0f;

  // A scene that lacks one of these would fail every frame: say which, once, and stay idle.
  std::string missing;
  auto need = [&missing](bool present, const char* what) {
    if (present) return;
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  need(player != nullptr, "playerObj");
  need(mainCamera_.get() != nullptr, "main camera");
  need(core_.get() != nullptr, "PlayerCore");
  need(weapons != nullptr, "weapon object");
  need(look_.get() != nullptr, "LookInput on the parent");
  need(anims_.get() != nullptr, "ViewAnims on the parent");
  need(sway_.get() != nullptr, "WeaponSway");
  need(walker_.get() != nullptr, "PlayerWalker");
  need(sights_.get() != nullptr, "AimSights");
  need(arsenal_.get() != nullptr, "PlayerArsenal");
  need(input_.get() != nullptr, "KitInput");
  need(animator_.get() != nullptr, "AnimationController");
  ready_ = missing.empty();
  if (!ready_) {
    engine::logWarning("CameraControl on '%s': missing %s; the camera stays idle",
                       gameObject().name().c_str(), missing.c_str());
  }
  if (allowThirdPerson && tpModeSwitchZoomDist - 0.35f <= 0.0f) {
    engine::logWarning(
        "CameraControl on '%s': tpModeSwitchZoomDist %.2f is too small; entering third person "
        "starts the camera at or in front of the shoulder",
        gameObject().name().c_str(), static_cast<double>(tpModeSwitchZoomDist));
  }
}

// ---- One frame -----------------------------------------------------------------------------------

void CameraControl::onUpdate() {
  if (!ready_) return;
  const engine::FrameTime& time = world().time();
  const engine::Camera* lens = lens_.get();
  viewClearance = lens ? NearPlaneReach(lens->nearClipPlane, lens->fieldOfView, lens->aspect()) : 0.0f;
  // A paused view does not move, but the landing bookkeeping still runs.
  if (time.timeScale > 0.0f && time.deltaSeconds > 0.0f && time.smoothDeltaSeconds > 0.0f &&
      time.now > 0.0f) {
    weapon_ = arsenal_->currentWeapon();
    // The scoped-weapon rule runs even where third person is not allowed: it only ever leaves it.
    if (allowThirdPerson) toggleInput();
    scopedWeaponRule();
    // An angle animation that has played out leaves no offset behind.
    if (engine::AnimationController* animator = animator_.get();
        animator && animator->currentStateNormalizedTime() > 0.99f) {
      CameraAnglesAnim = math::kZero;
    }
    followPoint();
    if (thirdPersonActive) {
      orbitPlacement();
      kickedHits_ = core_->hitsTaken();  // the orbit is not kicked, nor later for this hurt
    } else {
      firstPerson();
    }
  }
  landingDip();
}

void CameraControl::followPoint() {
  const engine::FrameTime& time = world().time();
  Transform& player = *playerObjTransform();
  engine::PlayerWalker& walker = *walker_;
  // The follow point: in first person it takes the walker's lean sideways.
  targetPos = thirdPersonActive ? player.position() : player.position() + player.right() * walker.leanPos;
  // The follow lag: none right after a world re-centre or a scripted move; short while the player
  // rides anything but its normal parent.
  float smoothing;
  engine::WorldShifter* shifter = shifter_.get();
  if (shifter && time.now < shifter->lastShiftTime + 0.1f * time.timeScale) {
    tempLerpPos = player.position();
    smoothing = lerpSpeedAmt;
  } else if (time.now < movingTime + kScriptedMoveWindow) {
    lerpSpeedAmt = 0.0f;
    smoothing = 0.0f;
  } else {
    GameObject* mainObj = walker.mainObj.get();
    Transform* normalParent = mainObj ? &mainObj->transform() : nullptr;
    bool inPlace = core_->rootDetached ? player.parent() == nullptr : player.parent() == normalParent;
    float wanted = inPlace ? camSmoothSpeed : 0.01f;
    lerpSpeedAmt = math::moveTowards(lerpSpeedAmt, wanted, time.deltaSeconds);
    smoothing = lerpSpeedAmt;
  }
  tempLerpPos =
      math::smoothDamp(tempLerpPos, targetPos, dampVel, smoothing, math::kInfinity, time.smoothDeltaSeconds);
  // The eye height eases between stances.
  dampOrg = math::smoothDamp(dampOrg, walker.eyeHeight(), dampVelocity, walker.eyeHeightSmoothTime,
                             math::kInfinity, time.smoothDeltaSeconds);
  // The third-person stance offset: up while crouch-walking, down lying prone.
  stancePos = walker.crouched && walker.moving ? 0.5f * offsetAmt.y
              : walker.prone                   ? -0.7f * offsetAmt.y
                                               : 0.0f;
  stancePosAmt = math::lerp(stancePosAmt, stancePos, time.deltaSeconds * 4.0f);
  // The base of the view: the feet in third person, the bobbing eye in first.
  if (thirdPersonActive) {
    camPos = tempLerpPos + player.up() * stancePosAmt;
  } else {
    const engine::ViewAnims& anims = *anims_;
    const engine::AimSights& sights = *sights_;
    camPos = tempLerpPos + player.right() * (anims.camPosAnim.x * sights.camPosBob.x) +
             Vec3(0.0f, dampOrg + anims.camPosAnim.y * sights.camPosBob.y, 0.0f);
  }
}

void CameraControl::firstPerson() {
  const engine::FrameTime& time = world().time();
  engine::PlayerWalker& walker = *walker_;
  engine::AimSights& sights = *sights_;
  // The first frame back from third person restores the first-person view.
  if (tpState) leaveThirdPerson();
  // Both the aim pivot and the camera sit at the eye.
  if (Transform* aim = pivot()) aim->setPosition(camPos);
  myTransform().setPosition(camPos);
  look_->thirdPerson = false;
  // Roll levels out fast while the level settles, then at the sights' rate.
  if (time.levelAge < 1.0f) {
    returnSpeedAmt = 32.0f;
  } else {
    returnSpeedAmt = viewUnderwater ? sights.rollReturnSpeedSwim : sights.rollReturnSpeed;
  }
  // Strafe and look roll: slow motion rolls more, the more time slows.
  if (walker.sprintActive) {
    rollAmt = sights.sprintStrafeRoll;
    lookRollAmt = (1.0f - time.timeScale) * -1000.0f * sights.slowMotionLookRoll;
  } else {
    rollAmt = sights.walkStrafeRoll;
    if (viewUnderwater) {
      lookRollAmt = -100.0f * sights.swimLookRoll;
    } else if (time.timeScale < 1.0f) {
      lookRollAmt = (1.0f - time.timeScale) * -500.0f * sights.slowMotionLookRoll;
    } else {
      lookRollAmt = -100.0f * sights.lookRoll;
    }
  }
  // Level out, then add this frame's angle offsets on top.
  float dt = time.deltaSeconds;
  myTransform().setLocalRotation(
      math::slerp(myTransform().localRotation(), math::identity(), dt * returnSpeedAmt));
  // The angle offsets scale with the frame time, 75 per second.
  deltaAmt = math::clamp01(dt) * 75.0f;
  // Pitch takes the y channels and yaw the x channels of the animation and bob amounts.
  Transform* cameraTransform = mainCameraTransform();
  Vec3 angles = cameraTransform ? cameraTransform->localEulerAngles() : myTransform().localEulerAngles();
  const Vec3 a = anims_->camAngleAnim;
  const Vec3 b = sights.camAngleBob;
  float rollStep = dt * returnSpeedAmt;
  Vec3 next;
  next.x = angles.x - a.y * b.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
  next.y = angles.y - a.x * b.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
  next.z = angles.z - a.z * b.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
           3.0f * walker.leanAmt * rollStep - walker.inputX * rollAmt * rollStep -
           sights.sideOffset * lookRollAmt * rollStep;
  next += hurtKick();
  tempCamAngles = math::fromEuler(next);
  myTransform().setLocalRotation(tempCamAngles);
}

Vec3 CameraControl::hurtKick() {
  const int hits = core_->hitsTaken();
  const bool hurt = kickedHits_ >= 0 && hits > kickedHits_;
  kickedHits_ = hits;
  if (!hurt) return math::kZero;
  // Away from the attacker's side; without one, each hurt the other way.
  float side = hits % 2 == 0 ? 1.0f : -1.0f;
  const Transform& player = *playerObjTransform();
  if (const engine::GameObject* attacker = core_->lastAttacker().get()) {
    const float across = math::dot(attacker->transform().position() - player.position(), player.right());
    if (across != 0.0f) side = across > 0.0f ? 1.0f : -1.0f;
  }
  return {-hurtKickPitch, 0.0f, hurtKickRoll * side};
}

void CameraControl::landingDip() {
  const engine::FrameTime& time = world().time();
  const engine::PlayerWalker& walker = *walker_;
  float now = time.now;
  // A landing registers once the walker is grounded again after a fall or jump.
  if (walker.fallingDistance < kGroundedFall && !walker.jumping) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && landStartTime + landTime < now) {
    landState = false;
  }
  // The dip sinks for the first half of landTime and rises for the second.
  if (now < landStartTime + landTime) {
    float d = std::min(0.1f, time.deltaSeconds);
    if (now > landStartTime + 0.5f * landTime) {
      landValue += landAmt * d;
    } else {
      landValue -= landAmt * d;
    }
  } else {
    landValue = 0.0f;
  }
  // The weapon takes less of the dip while aiming, and none right after a scripted move.
  gunDown = landValue * (core_->zoomed() ? 0.1f : 0.3f);
  sights_->gunDown = now > movingTime + kScriptedMoveWindow ? gunDown : 0.0f;
}

// ---- Third person ---------------------------------------------------------------------------------

void CameraControl::toggleInput() {
  const engine::FrameTime& time = world().time();
  const engine::KitInput& in = *input_;
  float now = time.now;
  if (in.toggleCameraPress) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      thirdPersonActive = true;
      tpPressState = true;  // the press itself entered third person
    }
  }
  if (!in.toggleCameraHold) {
    if (now < tpPressTime + 30.0f * time.deltaSeconds && !tpPressState) {
      if (!thirdPersonActive) {
        thirdPersonActive = true;
      } else if (!tpSwitching) {
        tpSwitching = true;
      }
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
  } else if (now > tpPressTime + 0.2f && !core_->zoomed()) {
    rotating = true;
  }
}

void CameraControl::scopedWeaponRule() {
  engine::WeaponUnit* weapon = weapon_.get();
  if (weapon && weapon->fpZoomInThirdPerson) {
    bool aiming = core_->zoomed();
    if (aiming && thirdPersonActive && arsenal_->lastSwitchTime + weapon->readyTime < world().time().now) {
      tpScopeState = true;
      thirdPersonActive = false;
    }
    if (tpScopeState && !core_->zoomed()) {
      thirdPersonActive = true;
      tpScopeState = false;
    }
  } else {
    tpScopeState = false;
  }
}

float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
  float length = math::magnitude(dir);
  if (clipMask == 0 || length < math::kEpsilon) return 0.0f;
  // The placement moves `length` metres per unit of distance along dir, so the hit is measured in
  // those units too. Settled, the distance in use equals zoomDistance.
  float used = std::max(0.0f, smoothedDistance);
  float reach = orbit::castReach(zoomDistance, used, length);
  float radius = orbit::castRadius(sphereSizeTpCol, viewClearance);
  engine::Physics& physics = engine::physics(world());
  engine::RaycastHit hit;
  bool blocked = physics.sphereCast(target, radius, dir, reach, clipMask, hit);
  if (blocked && orbit::startedInContact(hit.distance) && radius > sphereSizeTpCol) {
    // That width does not fit even at the shoulder (lying prone, hugging a wall), and a cast that
    // starts in contact would pull the camera into the head: cast the narrow sphere from above the
    // shoulder instead.
    blocked = physics.sphereCast(targetPos2, sphereSizeTpCol, dir, reach, clipMask, hit);
  }
  if (!blocked) return 0.0f;
  return orbit::correctionFromHit(hit.distance, length, used, rayTestPadding);
}

void CameraControl::orbitPlacement() {
  const engine::FrameTime& time = world().time();
  float smoothDt = time.smoothDeltaSeconds;
  Transform& player = *playerObjTransform();
  engine::LookInput& look = *look_;
  if (!tpState) enterThirdPerson();
  // The weapon faces where the camera looks.
  if (GameObject* weapons = weaponObj.get()) weapons->transform().setRotation(myTransform().rotation());
  look.thirdPerson = true;

  orbit::Angles angles =
      orbit::anglesFromLook(look.inputYaw, look.inputPitch, look.recoilPitch, verticalMin, verticalMax);
  vertical = angles.vertical;
  horizontal = angles.horizontal;
  smoothedDistance = orbit::easeDistance(smoothedDistance, zoomDistance, smoothDt);
  orbit::PivotPoints points = orbit::pivotPoints(camPos, player.up(), offsetAmt.y);
  targetPos2 = points.raised;
  camRotation = orbit::easeRotation(camRotation, angles, smoothDt, time.timeScale);
  direction = orbit::directionTowardsCamera(camRotation, offsetAmt.x, smoothedDistance, lastDirection_);
  lastDirection_ = direction;
  if (tpSwitching) {
    blendBack(points.shoulder);
  } else {
    holdDistance(points.shoulder);
  }
  Transform& placed = orbitOrCarryAim();
  placed.setPosition(
      orbit::placement(camPos, direction, currentDistance, smoothedDistance, player.up(), offsetAmt.y));
  // Standing still, the sights carry no walking offsets.
  if (!walker_->moving) {
    sights_->sideOffset = 0.0f;
    sights_->raiseOffset = 0.0f;
  }
}

void CameraControl::enterThirdPerson() {
  engine::LookInput& look = *look_;
  // The orbit starts where the aim pivot looks, just behind the shoulder, and eases out.
  look.lastMovedTime = world().time().now;
  if (Transform* aim = pivot()) {
    look.inputYaw = aim->eulerAngles().y;
    camRotation = aim->rotation();
  }
  currentDistance = 0.0f;
  smoothedDistance = walker_->sprintActive ? tpModeSwitchZoomDist - 0.35f : tpModeSwitchZoomDist - 0.2f;
  zoomDistance = maxZoom * 0.65f;
  sway_->setEnabled(false);
  tpState = true;
}

void CameraControl::holdDistance(Vec3 shoulder) {
  const engine::FrameTime& time = world().time();
  // Walls pull the camera in at once and let it ease back out.
  targetDistance = AdjustLineOfSight(shoulder, direction);
  currentDistance =
      orbit::easeCorrection(currentDistance, targetDistance, distanceVelocity, 0.15f, time.deltaSeconds);
  offsetAmt = orbit::easeOffset(offsetAmt, offset, time.smoothDeltaSeconds);
  engine::WeaponUnit* weapon = weapon_.get();
  orbit::ZoomInput input;
  input.aiming = core_->zoomed();
  input.weaponReady =
      weapon && time.now > arsenal_->lastSwitchTime + weapon->readyTime && weapon->meleeSwingDelay == 0.0f;
  input.rotating = rotating;
  if (rotating) input.wheel = world().service<engine::Input>().getAxis(engine::Input::kScrollWheel);
  orbit::Zoom zoom =
      orbit::zoomFromInput({zoomDistance, previousZoomDist, zoomState}, input, minZoom, maxZoom);
  zoomDistance = zoom.distance;
  previousZoomDist = zoom.saved;
  zoomState = zoom.holding;
}

void CameraControl::blendBack(Vec3 shoulder) {
  const engine::FrameTime& time = world().time();
  // The height eases towards the eye that first person will show (camPos already carries the
  // stance offset), so the view does not jump when the blend ends; the wall correction holds all
  // the way in.
  offsetAmt =
      orbit::easeOffset(offsetAmt, engine::Vec2(0.0f, dampOrg - stancePosAmt), time.smoothDeltaSeconds);
  zoomDistance = tpModeSwitchZoomDist;
  targetDistance = AdjustLineOfSight(shoulder, direction);
  currentDistance =
      orbit::easeCorrection(currentDistance, targetDistance, distanceVelocity, 0.075f, time.deltaSeconds);
  if (orbit::blendBackDone(smoothedDistance, tpModeSwitchZoomDist)) {
    smoothedDistance = targetDistance = currentDistance = zoomDistance = 0.0f;
    if (engine::PlayerFigure* figure = playerFigure.get()) figure->lastFpSwitchTime = time.now;
    thirdPersonActive = false;
    tpSwitching = false;
  }
}

Transform& CameraControl::orbitOrCarryAim() {
  const engine::KitInput& in = *input_;
  engine::LookInput& look = *look_;
  Transform* aim = pivot();
  float now = world().time().now;
  engine::WeaponUnit* weapon = weapon_.get();
  orbit::Activity activity;
  activity.rotating = rotating;
  activity.moveX = in.moveX;
  activity.moveY = in.moveY;
  activity.fireHeld = in.fireHold;
  activity.grenadeHeld = in.grenadeHold;
  activity.meleePressed = in.meleePress;
  activity.weaponJustReleased = weapon && !(weapon->releaseTime + 0.1f <= now);
  activity.offhandThrow = arsenal_->offhandThrowActive;
  activity.constantLooking = constantLooking;
  activity.aiming = core_->zoomed();
  if (orbit::orbitsOnItsOwn(activity)) {
    // Only the camera takes the orbit's rotation, so the player's aim does not turn.
    if (angleState) {
      if (aim) aim->setRotation(myTransform().rotation());
      angleState = false;
    }
    if (!rotating || (in.moveX == 0.0f && in.moveY == 0.0f)) {
      idleRotating = true;
    } else {
      idleRotating = false;
      rotated = true;
    }
    look.idleOrbit = true;
    myTransform().setRotation(camRotation);
    return myTransform();
  }
  // The aim pivot carries the orbit; after an orbit of its own the player faces where it ended.
  if (!angleState) {
    if (rotated) {
      if (aim) look.inputYaw = aim->eulerAngles().y;
      rotated = false;
    }
    if (aim) myTransform().setPositionAndRotation(aim->position(), aim->rotation());
    angleState = true;
  }
  idleRotating = false;
  look.idleOrbit = false;
  if (aim) aim->setRotation(camRotation);
  return aim ? *aim : myTransform();
}

void CameraControl::leaveThirdPerson() {
  engine::LookInput& look = *look_;
  Transform* aim = pivot();
  // The look input is restarted on the orbit's last angles, so the view looks on where it looked.
  look.lastMovedTime = world().time().now;
  look.setEnabled(false);
  Quat rotation = math::fromEuler(-vertical, horizontal, 0.0f);
  if (aim) aim->setRotation(rotation);
  myTransform().setRotation(aim ? aim->rotation() : rotation);
  look.setEnabled(true);
  look.inputYaw = horizontal;
  look.inputPitch = vertical;
  look.yawDelta = 0.0f;
  look.recoilPitch = 0.0f;
  look.recoilYaw = 0.0f;
  look.yawRotation = math::identity();
  look.pitchRotation = math::identity();
  look.baseRotation = math::identity();
  // The weapon sways again, from rest.
  engine::WeaponSway& sway = *sway_;
  sway.setEnabled(true);
  sway.localRaise = 0.0f;
  sway.localSide = 0.0f;
  tpState = false;
}

}  // namespace hunt
