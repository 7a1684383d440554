#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "core/Component.h"
#include "core/Object.h"
#include "core/Transform.h"

namespace engine {

class World;

// An object of the scene: a name, a tag, a layer, an active flag, a transform, children and
// components. Created and destroyed only through its World.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Its own flag and all of its parents'.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  bool isDestroyPending() const { return destroyPending_; }
  // Lower for an object made earlier in its world; the value itself shifts as the world compacts
  // its list, the order does not.
  std::size_t creationRank() const { return listIndex_; }
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

  // Constructs the component (its constructor may already use gameObject()), runs its creation
  // hook and, when this object is active, its enable hook. It starts on the next frame.
  template <class T, class... Args>
  T& addComponent(Args&&... args);

  template <class T>
  T* getComponent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  // This object and its descendants, depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object and its ancestors.
  template <class T>
  T* getComponentInParent() const;

  std::span<const std::unique_ptr<Component>> components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, std::string name);

  static GameObject*& constructingOwner();
  void attach(std::unique_ptr<Component> component);
  void onParentChanged();
  void refreshActiveInHierarchy();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool survivesSceneLoad_ = false;
  std::size_t listIndex_ = 0;  // position in the world's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "addComponent<T> needs a Component type");
  // The component's base constructor picks its owner up from here.
  GameObject* previous = std::exchange(constructingOwner(), this);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  constructingOwner() = previous;
  T& ref = *component;
  attach(std::move(component));
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_) {
    if (T* found = getComponent<T>()) return found;
  }
  for (Transform* child : transform_.children()) {
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (includeInactive || activeInHierarchy_) getComponents<T>(out);
  for (Transform* child : transform_.children()) {
    child->gameObject().getComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent()) {
    if (T* found = o->getComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
