/*
 * Keeps object factories under names and builds an object by calling the one a name finds; the
 * placing overload builds through the plain one and then parents and positions the result.
 */
#include "core/Templates.h"

#include "core/GameObject.h"
#include "core/Log.h"

namespace engine {

void Templates::add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

bool Templates::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

GameObject* Templates::instantiate(World& world, std::string_view name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    logWarning("no template named '%.*s'", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  return &it->second(world);
}

GameObject* Templates::instantiate(World& world, std::string_view name, Vec3 position, Quat rotation,
                                   Transform* parent) const {
  GameObject* object = instantiate(world, name);
  if (!object) return nullptr;
  // Parent first: setPositionAndRotation() takes world values and turns them into local ones
  // through the current parent.
  if (parent) object->transform().setParent(parent, false);
  object->transform().setPositionAndRotation(position, rotation);
  return object;
}

}  // namespace engine
