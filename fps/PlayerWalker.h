#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class CameraControlBase;
class CharacterMover;
class Collider;
class GameObject;
class KitInput;
class PlayerCore;

enum class Stance { Standing, Crouching, Prone };

// The player's locomotion on the CharacterMover of the same object: walking, sprinting,
// crouching, lying prone, jumping, gravity and falling, and the sideways lean. The object's
// position is the player's feet; eye heights are measured up from there. Reads this frame's
// KitInput (created before it on the player object) in its frame step.
//
// Crouch and prone presses toggle their stance (a press of the other stance switches to it);
// sprinting, or jumping from a low stance, stands the player up. Leaning is kept short of walls.
class PlayerWalker : public Component {
 public:
  // ---- Settings ----
  // Set before the first frame or between frames; nothing clamps them. A speed, a height or the
  // gravity that is not finite reaches CharacterMover::move (or the capsule's setHeight), which
  // asserts.
  float walkSpeed = 4.0f;    // metres per second [Limit: >= 0]
  float sprintSpeed = 7.0f;  // metres per second, forward only [Limit: >= 0]
  float crouchSpeed = 2.0f;  // metres per second [Limit: >= 0]
  float proneSpeed = 0.8f;   // metres per second [Limit: >= 0]
  // Metres per second upwards at take-off (about 0.6 m high). [Limit: >= 0; 0 never leaves the ground]
  float jumpSpeed = 5.0f;
  float gravity = 20.0f;  // metres per second squared [Limit: > 0; at 0 a jump never comes down]
  // Eye heights, metres above the feet, each within its stance's capsule. [Limit: > 0, below the
  // capsule height; only the camera reads them, unchecked]
  float standEyeHeight = 1.6f;
  float crouchEyeHeight = 1.0f;
  float proneEyeHeight = 0.4f;
  // Capsule heights, metres. [Limit: > 0, asserted by CapsuleCollider::setHeight; below two radii
  // the capsule is a sphere, so prone keeps at least the mover's diameter]
  float standCapsuleHeight = 1.8f;
  float crouchCapsuleHeight = 1.2f;
  float proneCapsuleHeight = 0.8f;
  // Seconds; the camera's smoothing of stance changes. [Limit: >= 0; below 0.0001 smoothDamp
  // takes 0.0001]
  float eyeHeightSmoothTime = 0.15f;
  // Metres sideways at a full lean. [Limit: >= 0; the lean is cast and kept short of walls]
  float leanDistance = 0.45f;
  float leanSpeed = 4.0f;  // lean amount (-1..1) per second [Limit: > 0; 0 never leans]
  // Metres kept free round the lean point (more when the view needs it). [Limit: >= 0; 0 or less
  // casts a ray]
  float leanRadius = 0.2f;
  // The object the player normally hangs under (none: a root object); the camera lags less while
  // the player rides anything else.
  Handle<GameObject> mainObj;
  Handle<GameObject> leanObj;  // moves sideways with the lean, at eye height
  Handle<Collider> leanCol;    // the collider on leanObj

  // ---- State, read by the camera and the creatures ----
  float leanPos = 0.0f;  // metres; sideways lean offset, positive to the right
  float leanAmt = 0.0f;  // -1..1; lean amount, positive to the right
  float inputX = 0.0f;   // -1..1; strafe input of this frame, positive to the right
  float inputY = 0.0f;   // -1..1; forward input of this frame
  bool moving = false;   // walking under its own power
  bool sprintActive = false;
  bool jumping = false;  // from take-off until it lands
  bool crouched = false;
  bool prone = false;
  bool grounded = false;
  float fallingDistance = 0.0f;     // metres of height lost since it was last on the ground
  float dropTime = -10.0f;          // game clock when it last let go of a carried object
  float camSmoothSpeed = 0.075f;    // the camera's follow lag, read when the walker starts
  Vec3 velocity{0.0f, 0.0f, 0.0f};  // metres per second

  Stance stance() const { return prone ? Stance::Prone : crouched ? Stance::Crouching : Stance::Standing; }
  void setStance(Stance stance);
  // Eye height above the feet for the current stance.
  float eyeHeight() const;
  float capsuleHeight() const;
  CharacterMover* capsule() const;
  // Forgets velocity and falling (a scripted move).
  void resetMotion();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void updateLean(float dt, float wanted);
  Handle<CharacterMover> mover_;
  Handle<KitInput> input_;
  Handle<PlayerCore> core_;
  Handle<CameraControlBase> camera_;  // the view at the lean point, when there is one
  float highestAirY_ = 0.0f;          // highest feet height since it left the ground
};

}  // namespace engine
