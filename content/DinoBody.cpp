#include "content/DinoBody.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics/CapsuleCollider.h"
#include "physics/SphereCollider.h"

namespace content {

using engine::Vec3;
namespace math = engine::math;

void DinoBody::onEnable() { repose(); }

void DinoBody::onLateUpdate() { repose(); }

void DinoBody::setKind(const DinoKind& kind) {
  kind_ = kind;
  fitted_ = false;
  repose();
}

void DinoBody::hold(int state) {
  held_ = state;
  repose();
}

namespace {
// The drawing and the hit parts follow the ground in steps of this much, so that a walking
// creature's hit parts move a few times a second on a slope rather than every frame.
constexpr float kLiftStep = 0.03f;      // metres
constexpr float kMostLift = 0.8f;       // metres either way; further off, the creature is not on this ground
constexpr float kGroundStride = 0.25f;  // metres walked between two looks at the ground
}  // namespace

void DinoBody::repose() {
  const float now = world().time().now;
  bool lifted = false;
  if (ground) {
    // The ground is looked up again only once the creature has gone some way: the hills are gentle
    // enough that the lift changes by less than a step over it.
    const Vec3 at = transform().position();
    const Vec3 moved = at - groundAt_;
    if (!grounded_ || std::fabs(moved.y) > kLiftStep ||
        moved.x * moved.x + moved.z * moved.z > kGroundStride * kGroundStride) {
      grounded_ = true;
      groundAt_ = at;
      const float off = std::clamp(ground(at.x, at.z) - at.y, -kMostLift, kMostLift);
      if (std::fabs(off - lift_) >= kLiftStep) {
        lift_ = off;
        lifted = true;
      }
    }
  }
  const int before = motion_.state();
  if (held_ >= 0) {
    motion_.set(held_, now);
  } else {
    motion_.follow(gameObject(), now);
  }
  // In a pose that has settled the hit parts stay where they are: only the drawing's clocks move on.
  const bool settled =
      fitted_ && !lifted && motion_.state() == before && hitShapesSettle(before, stateSeconds_);
  // Each creature breathes and steps out of step with its neighbours.
  const float offset = static_cast<float>(gameObject().handleSlot() % 97U) * 0.37f;
  cycle_ = now + offset;
  stateSeconds_ = now - motion_.since();
  drawn_ = false;
  if (settled) return;
  poseDinosaur(kind_, motion_.state(), cycle_, stateSeconds_, shapes_, PoseDetail::HitShapes);
  shapes_.headCentre.y += lift_;
  shapes_.torsoCentre.y += lift_;
  if (!fitted_) fitColliders();
  // Only what moved is set: a part whose transform changes is re-posed in the physics world.
  if (engine::GameObject* head = head_.get()) {
    engine::Transform& t = head->transform();
    if (t.localPosition() != shapes_.headCentre) t.setLocalPosition(shapes_.headCentre);
  }
  if (engine::GameObject* body = body_.get()) {
    engine::Transform& t = body->transform();
    if (t.localPosition() != shapes_.torsoCentre) t.setLocalPosition(shapes_.torsoCentre);
    const engine::Quat along = math::fromToRotation(math::kUp, shapes_.torsoAxis);
    if (t.localRotation() != along) t.setLocalRotation(along);
  }
}

const DinoPose& DinoBody::pose() const {
  if (!drawn_) {
    poseDinosaur(kind_, motion_.state(), cycle_, stateSeconds_, pose_);
    // Lifted along the world's up, which the creature's own stays on (it only turns about it).
    for (std::size_t i = 0; i < pose_.count; ++i) pose_.parts[i].placement[3].y += lift_;
    pose_.headCentre.y += lift_;
    pose_.torsoCentre.y += lift_;
    drawn_ = true;
  }
  return pose_;
}

// The parts' sizes come from the first pose; later poses only move them (a new size rebuilds the
// physics shape).
void DinoBody::fitColliders() {
  fitted_ = true;
  if (engine::Transform* head = transform().find(kHeadName)) {
    head_ = engine::Handle<engine::GameObject>(head->gameObject());
    if (auto* sphere = head->gameObject().getComponent<engine::SphereCollider>()) {
      sphere->setCentre(Vec3{0.0f});
      sphere->setRadius(shapes_.headRadius);
    }
  }
  if (engine::Transform* body = transform().find(kBodyName)) {
    body_ = engine::Handle<engine::GameObject>(body->gameObject());
    if (auto* capsule = body->gameObject().getComponent<engine::CapsuleCollider>()) {
      capsule->setCentre(Vec3{0.0f});
      capsule->setRadius(shapes_.torsoRadius);
      capsule->setHeight(2.0f * (shapes_.torsoHalfLength + shapes_.torsoRadius));
    }
  }
}

}  // namespace content
