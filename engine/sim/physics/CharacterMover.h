#pragma once

#include <cstdint>

#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"

namespace engine {

// Which sides of the capsule touched something during a move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when every flag of `flag` is in `set` (and `flag` is not None).
constexpr bool hasFlag(CollisionFlags set, CollisionFlags flag) {
  return flag != CollisionFlags::None && (set & flag) == flag;
}

// Walks its object with collide-and-slide: an upright capsule (it ignores the object's rotation,
// and its centre offset is in world axes) that is itself a collider, so queries and triggers see
// it. move() sweeps it against solid colliders (triggers, ignored pairs and layers outside
// collisionMask pass through) in three passes, as character controllers commonly do:
//   1. up: the upward part of the motion, plus stepOffset when there is sideways motion;
//   2. sides: the horizontal motion, sliding along what it hits (everything met sideways counts
//      as a vertical wall), at most kMaxSlides sweeps;
//   3. down: the downward part of the motion plus the step lift, landing on what is below.
// So a step whose top is within stepOffset (+ skinWidth) of the feet is climbed and a taller one
// blocks; a slope up to slopeLimit is climbed by the lift and the landing. A lifted landing that
// climbed is undone (the sideways pass is redone without the lift) when it rests on an edge the
// capsule rode up rather than cleared, or on a surface steeper than slopeLimit that is not the
// edge of a walkable top: no creeping up steep walls. Sideways motion longer than half a radius
// goes in up to kMaxPieces pieces. The capsule keeps skinWidth of air to what it touches.
// Cost per piece: 3 to 8 capsule sweeps (one ray more on a steep landing), plus one dirty check.
class CharacterMover : public CapsuleCollider {
 public:
  using Flags = CollisionFlags;
  static constexpr int kMaxSlides = 4;  // sweeps of the sideways pass [Limit: fixed]
  static constexpr int kMaxPieces = 4;  // a move is split into pieces of <= half a radius, at most this many

  CharacterMover() : CapsuleCollider(0.4f, 1.8f) {}

  float stepOffset = 0.3f;               // metres; tallest step climbed [Limit: >= 0, below the height]
  float skinWidth = 0.02f;               // metres of air kept to surfaces [Limit: > 0, well below the radius]
  float slopeLimit = 45.0f;              // degrees; steeper ground is a wall [Limit: 0..90]
  LayerMask collisionMask = kAllLayers;  // layers it collides with

  // Moves the object by motion (metres, world space) and reports what it touched. A mover that is
  // not registered (disabled, inactive) moves its object without collision and reports None.
  // A motion that is not finite (a NaN or infinite speed upstream) is a caller's bug and asserts:
  // it would put the object, and the physics' broadphase, at NaN.
  Flags move(Vec3 motion);
  Flags collisionFlags() const { return flags_; }
  // Ground was touched below during the last move.
  bool isGrounded() const { return hasFlag(flags_, Flags::Below); }
  // The normal of the last sideways hit (zero when the last move hit nothing sideways).
  Vec3 lastSideNormal() const { return lastSideNormal_; }

 protected:
  bool followsRotation() const override { return false; }

 private:
  // Moves the capsule centre pos along the unit dir by up to distance, stopping skinWidth short of
  // what it hits, probing `probe` metres further. Returns the distance moved; hit is filled
  // (collider set) when something was found within distance + probe.
  float moveAlong(Physics& physics, Vec3& pos, Vec3 dir, float distance, float probe, RaycastHit& hit) const;
  // One piece of a move: the three passes, moving the capsule centre pos.
  Flags movePiece(Physics& physics, Vec3& pos, Vec3 motion);
  void slide(Physics& physics, Vec3& pos, Vec3 motion, Flags& flags);
  bool walkable(Vec3 normal) const;
  // The down pass landed on a steep contact: is it the edge of a walkable top?
  bool onEdgeOfWalkableTop(Physics& physics, const RaycastHit& hit) const;

  Flags flags_ = Flags::None;
  Vec3 lastSideNormal_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
