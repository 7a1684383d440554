#include "content/DinoBody.h"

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

void DinoBody::repose() {
  const float now = world().time().now;
  if (held_ >= 0) {
    motion_.set(held_, now);
  } else {
    motion_.follow(gameObject(), now);
  }
  // Each creature breathes and steps out of step with its neighbours.
  const float offset = static_cast<float>(gameObject().handleSlot() % 97U) * 0.37f;
  poseDinosaur(kind_, motion_.state(), now + offset, now - motion_.since(), pose_);
  if (!fitted_) fitColliders();
  if (engine::GameObject* head = head_.get()) head->transform().setLocalPosition(pose_.headCentre);
  if (engine::GameObject* body = body_.get()) {
    body->transform().setLocalPosition(pose_.torsoCentre);
    body->transform().setLocalRotation(math::fromToRotation(math::kUp, pose_.torsoAxis));
  }
}

// The parts' sizes come from the first pose; later poses only move them (a new size rebuilds the
// physics shape).
void DinoBody::fitColliders() {
  fitted_ = true;
  if (engine::Transform* head = transform().find(kHeadName)) {
    head_ = engine::Handle<engine::GameObject>(head->gameObject());
    if (auto* sphere = head->gameObject().getComponent<engine::SphereCollider>()) {
      sphere->setCentre(Vec3{0.0f});
      sphere->setRadius(pose_.headRadius);
    }
  }
  if (engine::Transform* body = transform().find(kBodyName)) {
    body_ = engine::Handle<engine::GameObject>(body->gameObject());
    if (auto* capsule = body->gameObject().getComponent<engine::CapsuleCollider>()) {
      capsule->setCentre(Vec3{0.0f});
      capsule->setRadius(pose_.torsoRadius);
      capsule->setHeight(2.0f * (pose_.torsoHalfLength + pose_.torsoRadius));
    }
  }
}

}  // namespace content
