/*
 * Keeps a scene object's effective active state in step with its own flag and its ancestors'. Both
 * setActive() and a change of parent recompute it. A change reaches the object's own components
 * first, then its children, each of which recomputes its state from its parent's new one.
 */
#include "core/GameObject.h"

#include "core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Object(world.context().handles()), world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject*& GameObject::constructingOwner() {
  static GameObject* owner = nullptr;
  return owner;
}

void GameObject::setLayer(int layer) {
  ENGINE_ASSERT(layer >= 0 && layer <= 31, "layers are numbered 0 to 31");
  layer_ = layer;
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Stored before registerComponent(), so the object already owns the component when the world
  // takes it over.
  components_.push_back(std::move(component));
  world_->registerComponent(c);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::onParentChanged() { refreshActiveInHierarchy(); }

void GameObject::refreshActiveInHierarchy() {
  GameObject* p = parent();
  bool active = activeSelf_ && (!p || p->activeInHierarchy_);
  // Under an inactive parent the result stays false whatever the object's own flag, so nothing
  // below is visited.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    world_->refreshLive(c);
    if (!active) world_->scheduler().stopAll(c);
  }
  for (std::size_t i = 0; i < transform_.childCount(); ++i) {
    transform_.child(i)->gameObject().refreshActiveInHierarchy();
  }
}

}  // namespace engine
