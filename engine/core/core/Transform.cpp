/*
 * Stores local position, rotation and scale for each node of a tree and works out world values by
 * walking up the parents on each read, so no cached world value can go stale. World setters
 * convert through the parent and end in the local setters, which report the change through
 * markChanged(). Beside the tree runs a count of watched transforms per subtree; setParent() and
 * detachFromParent() move that count between ancestor chains together with the links. A transform
 * whose subtree holds a watched one is put on the world's moved list when it changes.
 */
#include "core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

namespace {
// An axis with a divisor near zero yields 0 instead of infinity: (4, 3, 1) by (2, 0, 1) gives (2,
// 0, 1).
Vec3 safeDivide(Vec3 a, Vec3 b) {
  auto div = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::markChanged() {
  ++changeCount_;
  World& world = owner_->world();
  world.noteTransformChanged();
  // Only the transform that changed is listed, not its watched descendants, and movedListed_ keeps
  // it there once until the world clears the list.
  if (watchedBelow_ != 0 && !movedListed_) {
    movedListed_ = true;
    world.movedWatched_.push_back(this);
  }
}

void Transform::addWatched(std::int64_t delta) {
  for (Transform* t = this; t; t = t->parent_) {
    t->watchedBelow_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(t->watchedBelow_) + delta);
  }
}

void Transform::setLocalPosition(Vec3 position) {
  localPosition_ = position;
  markChanged();
}

void Transform::setLocalRotation(Quat rotation) {
  localRotation_ = glm::normalize(rotation);
  markChanged();
}

void Transform::setLocalScale(Vec3 scale) {
  localScale_ = scale;
  markChanged();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(Quat rotation) {
  // World rotation is parent * local, so the parent's inverse goes on the left to get local back.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(Vec3 position, Quat rotation) {
  setPosition(position);
  setRotation(rotation);
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setForward(Vec3 direction) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(math::lookRotation(direction, math::kUp));
}

void Transform::translate(Vec3 delta, Space relativeTo) {
  setPosition(position() + (relativeTo == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
  Quat turn = math::fromEuler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    setLocalRotation(localRotation_ * math::angleAxis(degrees, axis));
  } else {
    setRotation(math::angleAxis(degrees, axis) * rotation());
  }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat turn = math::angleAxis(degrees, axis);
  setPosition(point + math::rotate(turn, position() - point));
  setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 direction = worldPoint - position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(math::lookRotation(direction, worldUp));
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::transformPoint(Vec3 localPoint) const {
  Vec3 p = localPosition_ + math::rotate(localRotation_, localScale_ * localPoint);
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
  // Undoes transformPoint() in reverse: ancestors from the root down, then this one's translation,
  // rotation and scale. An axis scaled to zero comes back as 0.
  Vec3 p = parent_ ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
  return safeDivide(math::rotate(glm::inverse(localRotation_), p - localPosition_), localScale_);
}

Vec3 Transform::inverseTransformDirection(Vec3 worldDirection) const {
  return math::rotate(glm::inverse(rotation()), worldDirection);
}

Vec3 Transform::transformVector(Vec3 localVector) const {
  Vec3 v = math::rotate(localRotation_, localScale_ * localVector);
  return parent_ ? parent_->transformVector(v) : v;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  // The former ancestors lose this whole subtree's count, which needs parent_ still set.
  if (watchedBelow_ != 0) parent_->addWatched(-static_cast<std::int64_t>(watchedBelow_));
  // From the back: a parent going away removes its children last first.
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.rbegin(), siblings.rend(), this);
  // A reverse iterator's base() is one past its element: for B in [A, B, C], it.base() is C and
  // next(it).base() is B.
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would keep the walks up the parents from ever ending.
  if (parent && (parent == this || parent->isChildOf(*this))) {
    logWarning("cannot parent '%s' under itself or one of its descendants", owner_->name().c_str());
    return;
  }
  if (parent && &parent->gameObject().world() != &owner_->world()) {
    logWarning("cannot parent '%s' under an object of another world", owner_->name().c_str());
    return;
  }
  // Read before the links change, since world values come from the current chain of parents.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (watchedBelow_ != 0) parent_->addWatched(watchedBelow_);
  }
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    // Scale 6 in the world under a parent of scale 2 becomes local scale 3.
    setLocalScale(parent_ ? safeDivide(worldScale, parent_->lossyScale()) : worldScale);
  }
  // Needed also when the local values stay: a new parent moves the object in the world.
  markChanged();
  owner_->onParentChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<std::size_t>(it - parent_->children_.begin());
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // Each name is looked up among direct children and the first match is final: with two children
    // A, only the second holding B, "A/B" gives null.
    for (Transform* c : current->children_) {
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
