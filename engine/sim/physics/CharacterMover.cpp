#include "physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/World.h"

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;
// A hit met head-on keeps skinWidth of air along its normal; a grazing hit at most this many
// skin widths back along the path.
constexpr float kMinApproachCosine = 0.1f;
}  // namespace

bool CharacterMover::walkable(Vec3 normal) const {
  return normal.y >= std::cos(glm::radians(math::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
}

float CharacterMover::moveAlong(Physics& physics, Vec3& pos, Vec3 dir, float distance, float probe,
                                RaycastHit& hit) const {
  hit = RaycastHit{};
  if (!physics.sweepCollider(*this, pos, dir * (distance + probe), collisionMask, hit)) {
    pos += dir * distance;
    return distance;
  }
  float approach = std::max(-math::dot(dir, hit.normal), kMinApproachCosine);
  float travel = math::clamp(hit.distance - skinWidth / approach, 0.0f, distance);
  pos += dir * travel;
  return travel;
}

void CharacterMover::slide(Physics& physics, Vec3& pos, Vec3 motion, Flags& flags) {
  Vec3 remaining = motion;
  Vec3 firstWall{0.0f, 0.0f, 0.0f};
  for (int i = 0; i < kMaxSlides; ++i) {
    float length = math::magnitude(remaining);
    if (length < kTiny) break;
    Vec3 dir = remaining / length;
    RaycastHit hit;
    float travelled = moveAlong(physics, pos, dir, length, skinWidth, hit);
    if (!hit.collider) break;
    if (hit.normal.y <= -std::cos(glm::radians(math::clamp(slopeLimit, 0.0f, 90.0f)))) {
      flags |= Flags::Above;
    } else if (!walkable(hit.normal)) {
      flags |= Flags::Sides;
    }
    lastSideNormal_ = hit.normal;
    // Everything met sideways is a wall: slopes are climbed by the step lift and the down pass,
    // which keeps the step height exact (a round capsule would ride up any edge it touches).
    Vec3 wall = math::normalized(Vec3(hit.normal.x, 0.0f, hit.normal.z));
    if (math::sqrMagnitude(wall) < kTiny) break;
    remaining = dir * (length - travelled);
    float into = math::dot(remaining, wall);
    if (into < 0.0f) remaining -= wall * into;
    // A second wall that sends the motion back into the first: a corner, stop there.
    if (i > 0 && math::dot(remaining, firstWall) < -kTiny) break;
    if (i == 0) firstWall = wall;
  }
}

bool CharacterMover::onEdgeOfWalkableTop(Physics& physics, const RaycastHit& hit) const {
  Vec3 inwards = -math::normalized(Vec3(hit.normal.x, 0.0f, hit.normal.z));
  if (math::sqrMagnitude(inwards) < kTiny) return true;
  // Just past the contact, as high above it as a slope of slopeLimit would rise: a walkable top
  // is found below that point, a steeper surface is not (the point is under or inside it).
  float reach = std::max(4.0f * skinWidth, 0.02f);
  float rise = reach * std::tan(glm::radians(math::clamp(slopeLimit, 0.0f, 89.0f))) + 1e-3f;
  Vec3 from = hit.point + inwards * reach + math::kUp * rise;
  RaycastHit top;
  if (!physics.rayFor(*this, from, from - math::kUp * (rise + 2.0f * skinWidth), collisionMask, top))
    return false;
  return top.distance > 1e-4f && walkable(top.normal);
}

CollisionFlags CharacterMover::move(Vec3 motion) {
  ENGINE_ASSERT(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z),
                "CharacterMover::move: the motion is finite");
  flags_ = Flags::None;
  lastSideNormal_ = Vec3(0.0f);
  if (!isRegistered()) {
    transform().setPosition(transform().position() + motion);
    return flags_;
  }
  Physics& physics = world().service<Physics>();
  physics.syncTransforms();
  // Long sideways moves go in pieces of at most half a radius, so that the step lift can carry
  // the capsule up a walkable slope.
  float sideways = std::hypot(motion.x, motion.z);
  int pieces = std::clamp(static_cast<int>(std::ceil(sideways / (0.5f * worldRadius()))), 1, kMaxPieces);
  Flags flags = Flags::None;
  Vec3 pos = worldCentre();
  const Vec3 start = pos;
  for (int i = 0; i < pieces; ++i) {
    Flags piece = movePiece(physics, pos, motion / static_cast<float>(pieces));
    // Sides and Above from any piece; Below from the last, which is where the capsule stands.
    flags = (flags & (Flags::Sides | Flags::Above)) | piece;
  }
  transform().setPosition(transform().position() + (pos - start));
  flags_ = flags;
  return flags;
}

CollisionFlags CharacterMover::movePiece(Physics& physics, Vec3& pos, Vec3 motion) {
  const Vec3 start = pos;
  const Vec3 sideways(motion.x, 0.0f, motion.z);
  const float up = std::max(motion.y, 0.0f);
  const float down = std::max(-motion.y, 0.0f);
  const float lift = math::sqrMagnitude(sideways) > kTiny * kTiny ? std::max(stepOffset, 0.0f) : 0.0f;
  Flags flags = Flags::None;
  RaycastHit hit;

  // 1. Up: the motion's own rise (a hit within it is Above), then the step lift.
  float rise = 0.0f;
  if (up + lift > 0.0f) {
    rise = moveAlong(physics, pos, math::kUp, up + lift, 0.0f, hit);
    if (hit.collider && rise < up - kTiny) flags |= Flags::Above;
  }
  const float ownRise = std::min(rise, up);
  const float lifted = rise - ownRise;

  // 2. Sides.
  slide(physics, pos, sideways, flags);

  // 3. Down: the motion's fall plus the lift, probing two skins further for ground.
  RaycastHit ground;
  moveAlong(physics, pos, -math::kUp, lifted + down, 2.0f * skinWidth, ground);
  // A lifted landing that climbed counts only on something the lifted capsule's lowest point
  // cleared (not an edge it rides up), and, when steep, on the edge of a walkable top.
  const float liftedBottom = start.y - worldHeight() * 0.5f + rise;
  const bool climbed = pos.y > start.y + ownRise + 1e-4f;
  if (ground.collider && lifted > 0.0f && climbed &&
      (ground.point.y > liftedBottom + 1e-3f ||
       (!walkable(ground.normal) && !onEdgeOfWalkableTop(physics, ground)))) {
    // The lift put the capsule onto something too steep: redo the sideways part without it.
    pos = start + math::kUp * ownRise;
    flags = flags & Flags::Above;
    lastSideNormal_ = Vec3(0.0f);
    slide(physics, pos, sideways, flags);
    moveAlong(physics, pos, -math::kUp, down, 2.0f * skinWidth, ground);
  }
  if (ground.collider) flags |= Flags::Below;
  return flags;
}

}  // namespace engine
