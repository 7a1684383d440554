#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "math/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, and the parent-child
// hierarchy. World values are derived on demand from the chain of parents: hierarchies here are
// shallow and reads are far rarer than the cost of keeping caches coherent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat rotation);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale);
  Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }

  Vec3 position() const;
  void setPosition(Vec3 position);
  Quat rotation() const;
  void setRotation(Quat rotation);
  Vec3 eulerAngles() const { return math::toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(math::fromEuler(degrees)); }
  // Scale in world space, ignoring shear from rotated non-uniform parents.
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 position, Quat rotation);

  Vec3 forward() const { return math::rotate(rotation(), math::kForward); }
  Vec3 right() const { return math::rotate(rotation(), math::kRight); }
  Vec3 up() const { return math::rotate(rotation(), math::kUp); }
  // Turns so that forward points along direction (ignored when zero).
  void setForward(Vec3 direction);

  // Moves by delta measured along the object's own axes (Self) or the world's.
  void translate(Vec3 delta, Space relativeTo = Space::Self);
  void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
  void rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldPoint, Vec3 worldUp = math::kUp);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 transformPoint(Vec3 localPoint) const;
  Vec3 inverseTransformPoint(Vec3 worldPoint) const;
  Vec3 transformDirection(Vec3 localDirection) const { return math::rotate(rotation(), localDirection); }
  Vec3 inverseTransformDirection(Vec3 worldDirection) const;
  Vec3 transformVector(Vec3 localVector) const;

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world position and rotation.
  // A parent in another world, or a parent that is this object or one of its descendants, is refused.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  std::span<Transform* const> children() const { return children_; }
  std::size_t siblingIndex() const;
  // A descendant by name or by path of names ("Body/Head"); inactive ones included.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  // Bumped by every change of this transform's own local values; lets services skip objects
  // that did not move. A parent's move does not bump its children's counters.
  std::uint32_t changeCount() const { return changeCount_; }
  // How many watched transforms (World::watchTransform) this subtree holds, this one included: a
  // change here moves them all, and a subtree with none costs a watcher nothing.
  std::uint32_t watchedBelow() const { return watchedBelow_; }

 private:
  friend class GameObject;
  friend class World;
  void detachFromParent();
  void markChanged();
  void addWatched(std::int64_t delta);  // to this one and its ancestors

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f, 0.0f, 0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint32_t changeCount_ = 0;
  std::uint32_t watchedBelow_ = 0;
  bool movedListed_ = false;  // in the world's list of moved watched transforms
};

}  // namespace engine
