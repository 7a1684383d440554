#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "math/Math.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Named factories that build objects: templates to create copies from, and resources looked up
// by name. Registered once by the game's content; they outlive scene loads.
class Templates {
 public:
  using Factory = std::function<GameObject&(World&)>;

  void add(std::string name, Factory factory);
  bool has(std::string_view name) const;
  // Null, with a warning, when no template of that name exists.
  GameObject* instantiate(World& world, std::string_view name) const;
  GameObject* instantiate(World& world, std::string_view name, Vec3 position, Quat rotation,
                          Transform* parent = nullptr) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
