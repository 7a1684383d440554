/*
 * Links a collision shape to the world's Physics service and works out where the shape sits.
 * Enabling adds it and disabling removes it; in between, setters store the new value and call
 * geometryChanged(), which asks for a rebuild only while physics_ is set. Placement is computed
 * from the object's transform on request.
 */
#include "physics/Collider.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics/CharacterMover.h"
#include "physics/Physics.h"
#include "physics/RigidBodyPart.h"

namespace engine {

namespace {
// Exposes the protected trigger hooks as member pointers (the one legal way for a derived class
// to call them on another component).
struct TriggerHooks : Component {
  // The hook is declared in Component, so this has the type of a Component member pointer, and
  // sendTriggerEnter can apply it to any component.
  static auto enter() { return &TriggerHooks::onTriggerEnter; }
  static auto exit() { return &TriggerHooks::onTriggerExit; }
};
}  // namespace

Collider::Collider(Kind kind) : kind_(kind) {}

Collider::~Collider() {
  // Without this the other collider would keep a dangling pointer.
  for (Collider* other : ignored_) std::erase(other->ignored_, this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  geometryChanged();
}

void Collider::setTriggerMask(LayerMask mask) {
  if (triggerMask_ == mask) return;
  triggerMask_ = mask;
  geometryChanged();  // re-enters the broadphase, so that pairs are filtered afresh
}

void Collider::setCentre(Vec3 centre) {
  centre_ = centre;
  // There is no equality check here, so each call while registered costs a rebuild.
  geometryChanged();
}

bool Collider::isKinematic() const {
  return dynamic_cast<const CharacterMover*>(this) != nullptr ||
         gameObject().getComponent<RigidBodyPart>() != nullptr;
}

Vec3 Collider::worldCentre() const {
  const Transform& t = transform();
  // Scale comes before rotation: centre (0, 1, 0) at scale 2, turned 180 degrees about x, gives
  // (0, -2, 0), or (0, 2, 0) when rotation is not followed.
  Vec3 offset = centre_ * t.lossyScale();
  return t.position() + (followsRotation() ? math::rotate(t.rotation(), offset) : offset);
}

Quat Collider::shapeRotation() const { return followsRotation() ? transform().rotation() : math::identity(); }

void Collider::onEnable() { world().service<Physics>().add(*this); }

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

void Collider::geometryChanged() {
  if (physics_) physics_->rebuild(*this);
}

void Collider::onDebugDraw(DebugDraw& draw) {
  DebugDraw::Colour colour{0.3f, 1.0f, 0.3f, 1.0f};  // solid scenery: green
  if (trigger_) {
    colour = {1.0f, 0.6f, 0.1f, 1.0f};  // trigger: orange
  } else if (isKinematic()) {
    colour = {0.3f, 0.6f, 1.0f, 1.0f};  // kinematic: blue
  }
  drawShape(draw, colour);
}

void Collider::sendTriggerEnter(Component& to, Collider& other) { (to.*TriggerHooks::enter())(other); }

void Collider::sendTriggerExit(Component& to, Collider& other) { (to.*TriggerHooks::exit())(other); }

}  // namespace engine
