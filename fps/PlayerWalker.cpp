#include "fps/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/KitInput.h"
#include "fps/PlayerCore.h"
#include "physics/CharacterMover.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace engine {

namespace {
constexpr float kGroundStickSpeed = 2.0f;  // metres per second down while grounded, to follow slopes
constexpr float kMoveDeadZone = 0.1f;
constexpr float kStartContact = 1e-3f;  // metres; a cast hit this close to its origin started in contact
}  // namespace

float PlayerWalker::eyeHeight() const {
  switch (stance()) {
    case Stance::Prone: return proneEyeHeight;
    case Stance::Crouching: return crouchEyeHeight;
    case Stance::Standing: break;
  }
  return standEyeHeight;
}

float PlayerWalker::capsuleHeight() const {
  switch (stance()) {
    case Stance::Prone: return proneCapsuleHeight;
    case Stance::Crouching: return crouchCapsuleHeight;
    case Stance::Standing: break;
  }
  return standCapsuleHeight;
}

CharacterMover* PlayerWalker::capsule() const { return mover_.get(); }

void PlayerWalker::resetMotion() {
  velocity = math::kZero;
  fallingDistance = 0.0f;
  grounded = false;  // until the next move finds out
  highestAirY_ = transform().position().y;
}

void PlayerWalker::setStance(Stance wanted) {
  CharacterMover* mover = mover_.get();
  float newHeight = wanted == Stance::Prone       ? proneCapsuleHeight
                    : wanted == Stance::Crouching ? crouchCapsuleHeight
                                                  : standCapsuleHeight;
  if (mover && newHeight > capsuleHeight()) {
    // Getting up needs head room: a sphere of the capsule's radius swept up from its top.
    float radius = mover->radius();
    Vec3 top = transform().position() + Vec3(0.0f, capsuleHeight() - radius, 0.0f);
    RaycastHit hit;
    if (engine::physics(world()).sphereCast(top, radius * 0.9f, math::kUp, newHeight - capsuleHeight(),
                                            mover->collisionMask & ~layerBit(gameObject().layer()), hit)) {
      return;
    }
  }
  crouched = wanted == Stance::Crouching;
  prone = wanted == Stance::Prone;
  if (mover) {
    mover->setHeight(newHeight);
    mover->setCentre({0.0f, newHeight * 0.5f, 0.0f});
  }
}

void PlayerWalker::onStart() {
  mover_ = gameObject().getComponent<CharacterMover>();
  input_ = gameObject().getComponent<KitInput>();
  core_ = gameObject().getComponent<PlayerCore>();
  if (CameraControlBase* camera = CameraControlBase::onMainCamera(world())) {
    camSmoothSpeed = camera->camSmoothSpeed;
    camera_ = camera;
  }
  if (CharacterMover* mover = mover_.get()) {
    mover->setHeight(capsuleHeight());
    mover->setCentre({0.0f, capsuleHeight() * 0.5f, 0.0f});
  }
  // The lean collider stands in for the head round a corner; the body must not bump into it.
  Collider* lean = leanCol.get();
  if (CharacterMover* mover = mover_.get(); mover && lean)
    engine::physics(world()).ignoreCollision(*mover, *lean);
  highestAirY_ = transform().position().y;
}

void PlayerWalker::onUpdate() {
  float dt = world().time().deltaSeconds;
  const KitInput* in = input_.get();
  inputX = in ? math::clamp(in->moveX, -1.0f, 1.0f) : 0.0f;
  inputY = in ? math::clamp(in->moveY, -1.0f, 1.0f) : 0.0f;
  if (dt <= 0.0f) return;  // paused: nothing moves, the flags keep their values

  if (in && in->crouchPress) setStance(crouched ? Stance::Standing : Stance::Crouching);
  if (in && in->pronePress) setStance(prone ? Stance::Standing : Stance::Prone);

  bool aiming = core_ && core_->zoomed();
  bool wantsSprint = in && in->sprintHold && inputY > kMoveDeadZone && !aiming;
  if (wantsSprint && stance() != Stance::Standing) setStance(Stance::Standing);
  sprintActive = wantsSprint && stance() == Stance::Standing && grounded;

  float speed = sprintActive ? sprintSpeed : prone ? proneSpeed : crouched ? crouchSpeed : walkSpeed;
  Vec3 wish = transform().right() * inputX + transform().forward() * inputY;
  wish.y = 0.0f;
  float wishLength = math::magnitude(wish);
  if (wishLength > 1.0f) wish /= wishLength;
  Vec3 horizontal = wish * speed;

  if (grounded) {
    if (in && in->jumpPress) {
      if (stance() != Stance::Standing) {
        setStance(Stance::Standing);
      } else {
        velocity.y = jumpSpeed;
        jumping = true;
      }
    }
  }
  velocity.x = horizontal.x;
  velocity.z = horizontal.z;
  velocity.y -= gravity * dt;

  CharacterMover* mover = mover_.get();
  Vec3 before = transform().position();
  if (mover) {
    CharacterMover::Flags flags = mover->move(velocity * dt);
    if (hasFlag(flags, CollisionFlags::Above) && velocity.y > 0.0f) velocity.y = 0.0f;
    grounded = mover->isGrounded();
  } else {
    transform().setPosition(before + velocity * dt);
    grounded = false;
  }
  Vec3 after = transform().position();

  if (grounded && velocity.y <= 0.0f) {
    velocity.y = -kGroundStickSpeed;
    jumping = false;
    fallingDistance = 0.0f;
    highestAirY_ = after.y;
  } else {
    highestAirY_ = std::max(highestAirY_, after.y);
    fallingDistance = std::max(0.0f, highestAirY_ - after.y);
  }

  Vec3 step = after - before;
  step.y = 0.0f;
  moving = wishLength > kMoveDeadZone && math::magnitude(step) > 0.1f * speed * dt;
  if (!moving) sprintActive = false;

  updateLean(dt, in && !sprintActive ? math::clamp(in->leanAxis, -1.0f, 1.0f) : 0.0f);
}

void PlayerWalker::updateLean(float dt, float wanted) {
  leanAmt = math::moveTowards(leanAmt, wanted, leanSpeed * dt);
  float reach = leanAmt * leanDistance;
  // Keep the lean point out of walls: cast from the eye towards the lean side. The view sits at the
  // lean point, so the cast keeps its near plane out of the wall as well.
  if (std::fabs(reach) > math::kEpsilon) {
    const CameraControlBase* camera = camera_.get();
    float clearance = std::max(leanRadius, camera ? camera->viewClearance : 0.0f);
    Vec3 eye = transform().position() + Vec3(0.0f, eyeHeight(), 0.0f);
    Vec3 side = transform().right() * (reach > 0.0f ? 1.0f : -1.0f);
    RaycastHit hit;
    LayerMask mask = kAllLayers & ~layerBit(gameObject().layer());
    if (GameObject* lean = leanObj.get()) mask &= ~layerBit(lean->layer());
    Physics& physics = engine::physics(world());
    bool blocked = physics.sphereCast(eye, clearance, side, std::fabs(reach), mask, hit);
    // Where that much does not fit even at the eye (lying prone), keep the lean point's own radius.
    if (blocked && hit.distance <= kStartContact && clearance > leanRadius) {
      blocked = physics.sphereCast(eye, leanRadius, side, std::fabs(reach), mask, hit);
    }
    if (blocked) {
      reach = (reach > 0.0f ? 1.0f : -1.0f) * std::max(0.0f, hit.distance);
    }
  }
  leanPos = reach;
  if (GameObject* lean = leanObj.get()) {
    lean->transform().setPosition(transform().position() + transform().right() * leanPos +
                                  Vec3(0.0f, eyeHeight(), 0.0f));
  }
}

}  // namespace engine
