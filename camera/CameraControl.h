#pragma once

#include "anim/AnimationController.h"
#include "core/Object.h"
#include "fps/AimSights.h"
#include "fps/CameraControlBase.h"
#include "fps/KitInput.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/ViewAnims.h"
#include "fps/WeaponSway.h"
#include "fps/WeaponUnit.h"
#include "fps/WorldShifter.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"
#include "render/Camera.h"

namespace hunt {

// Places and turns the player's view every frame, on the main camera, whose parent is the aim
// pivot (LookInput, ViewAnims). First person: follows the body with a short lag, lifts the eye to
// the stance height, adds lean, bob, strafe and look roll and animated angles, and plays a dip on
// landing that it hands to the weapon. Third person: orbit, zoom and collision, entered and left
// with the camera-toggle control.
//
// Set-up runs once, at creation (or, when playerObj is only set after creation, at start); a
// reference it needs that is missing leaves the camera idle with one warning naming them all.
// The kit's player units must be created before this component so that it reads this frame's
// values. The frame step allocates nothing; in third person it casts one sphere (two in a frame
// where the wide one cannot start clear of the ground).
class CameraControl : public engine::CameraControlBase {
 public:
  // ---- Settings (playerObj, camSmoothSpeed and the shared state are on the base) ----
  bool allowThirdPerson = true;
  engine::Vec2 offset{0.0f, 0.0f};  // metres; third-person shoulder offset: x sideways, y height
  float minZoom = 1.45f;            // metres
  float maxZoom = 10.0f;            // metres
  float verticalMin = -25.0f;       // degrees, third-person pitch
  float verticalMax = 85.0f;        // degrees
  float sphereSizeTpCol = 0.3f;     // metres; least radius of the collision sphere (the lens may need more)
  float rayTestPadding = -0.5f;     // metres added to a collision distance
  float tpModeSwitchZoomDist = 0.65f;  // metres; distance at the start and end of a switch
  engine::LayerMask clipMask = 0;      // layers the third-person camera collides with
  // A hurt in first person kicks the view up and rolls it away from the blow at once; the view's
  // level-out brings it back, so where the player aims is as before once it settles.
  float hurtKickPitch = 3.5f;  // degrees up
  float hurtKickRoll = 2.5f;   // degrees

  // ---- First-person state ----
  engine::Vec3 targetPos{1.0f, 1.0f, 1.0f};
  engine::Vec3 tempLerpPos{1.0f, 1.0f, 1.0f};
  engine::Vec3 dampVel{0.0f, 0.0f, 0.0f};
  float dampOrg = 0.0f;
  float dampVelocity = 0.0f;
  float stancePos = 0.0f;
  float stancePosAmt = 0.0f;
  engine::Vec3 camPos{0.0f, 0.0f, 0.0f};
  engine::Vec3 CameraAnglesAnim{0.0f, 0.0f, 0.0f};
  float returnSpeedAmt = 4.0f;
  float rollAmt = 0.0f;
  float lookRollAmt = 0.0f;
  float deltaAmt = 0.0f;
  engine::Quat tempCamAngles{1.0f, 0.0f, 0.0f, 0.0f};
  bool landState = false;
  float landStartTime = 0.0f;
  float landTime = 0.35f;  // seconds
  float landAmt = 1.0f;    // per second
  float landValue = 0.0f;
  float gunDown = 0.0f;

  // ---- Third-person state ----
  bool tpState = false;
  bool tpSwitching = false;
  bool tpScopeState = false;
  bool tpPressState = true;
  bool idleRotating = false;
  bool rotated = false;
  bool angleState = false;
  float vertical = 0.0f;
  float horizontal = 0.0f;
  engine::Vec2 offsetAmt{0.0f, 0.0f};
  float previousZoomDist = 0.0f;
  bool zoomState = false;
  float smoothedDistance = 0.0f;
  float targetDistance = 0.0f;
  float distanceVelocity = 0.0f;
  engine::Vec3 targetPos2{0.0f, 0.0f, 0.0f};
  engine::Vec3 direction{0.0f, 0.0f, 0.0f};
  engine::Quat camRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // The remainder of angle / 360 (sign of angle), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // Metres from the eye to the corners of the near plane of a lens (vertical field of view in
  // degrees, width over height): a sphere of this radius round the eye holds the whole plane.
  static float NearPlaneReach(float nearClip, float fieldOfViewDegrees, float aspect);

  // False when a needed reference was missing at set-up: the camera stands idle.
  bool ready() const { return ready_; }
  bool setUpDone() const { return setUpDone_; }
  engine::WeaponUnit* currentWeapon() const { return weapon_.get(); }

  // The kit units found at set-up (tools and tests).
  engine::PlayerCore* playerCore() const { return core_.get(); }
  engine::PlayerWalker* walker() const { return walker_.get(); }
  engine::AimSights* aimSights() const { return sights_.get(); }
  engine::LookInput* lookInput() const { return look_.get(); }
  engine::ViewAnims* viewAnims() const { return anims_.get(); }
  engine::WeaponSway* weaponSway() const { return sway_.get(); }
  engine::PlayerArsenal* arsenal() const { return arsenal_.get(); }
  engine::KitInput* kitInput() const { return input_.get(); }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void setUp();
  void followPoint();
  void firstPerson();
  void landingDip();
  engine::Vec3 hurtKick();  // the kick of a hurt taken since the last frame (degrees), else zero
  // Third person.
  void toggleInput();
  void scopedWeaponRule();
  void orbitPlacement();
  void enterThirdPerson();
  void holdDistance(engine::Vec3 shoulder);  // walls and zoom in third person
  void blendBack(engine::Vec3 shoulder);     // on the way back to first person
  engine::Transform& orbitOrCarryAim();      // the object the orbit places
  void leaveThirdPerson();
  float AdjustLineOfSight(engine::Vec3 target, engine::Vec3 dir);

  engine::Transform* pivot() const;
  engine::Transform& myTransform() const { return transform(); }
  engine::Transform* playerObjTransform() const;
  engine::Transform* mainCameraTransform() const;

  engine::Handle<engine::PlayerCore> core_;
  engine::Handle<engine::PlayerWalker> walker_;
  engine::Handle<engine::AimSights> sights_;
  engine::Handle<engine::KitInput> input_;
  engine::Handle<engine::LookInput> look_;
  engine::Handle<engine::ViewAnims> anims_;
  engine::Handle<engine::WeaponSway> sway_;
  engine::Handle<engine::PlayerArsenal> arsenal_;
  engine::Handle<engine::WorldShifter> shifter_;
  engine::Handle<engine::AnimationController> animator_;
  engine::Handle<engine::WeaponUnit> weapon_;
  engine::Handle<engine::GameObject> mainCamera_;
  engine::Handle<engine::Camera> lens_;  // own lens, else the main camera's
  engine::Vec3 lastDirection_{0.0f, 0.0f, -1.0f};
  bool setUpDone_ = false;
  bool ready_ = false;
  int kickedHits_ = -1;  // the player's hits taken that have kicked the view (-1: not yet read)
};

}  // namespace hunt
