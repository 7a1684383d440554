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
  float walkSpeed = 4.0f;             // metres per second
  float sprintSpeed = 7.0f;           // metres per second, forward only
  float crouchSpeed = 2.0f;           // metres per second
  float proneSpeed = 0.8f;            // metres per second
  float jumpSpeed = 5.0f;             // metres per second upwards at take-off (about 0.6 m high)
  float gravity = 20.0f;              // metres per second squared
  float standEyeHeight = 1.6f;        // metres above the feet
  float crouchEyeHeight = 1.0f;       // metres
  float proneEyeHeight = 0.4f;        // metres
  float standCapsuleHeight = 1.8f;    // metres
  float crouchCapsuleHeight = 1.2f;   // metres
  float proneCapsuleHeight = 0.8f;    // metres (at least the mover's diameter)
  float eyeHeightSmoothTime = 0.15f;  // seconds; the camera's smoothing of stance changes
  float leanDistance = 0.45f;         // metres sideways at a full lean
  float leanSpeed = 4.0f;             // lean amount per second
  float leanRadius = 0.2f;            // metres; kept free round the lean point (more when the view needs it)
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
