#pragma once

#include <functional>
#include <map>

namespace engine {

class World;

// Scene builders by index. A builder creates the scene's objects into the world.
class SceneRegistry {
 public:
  using Builder = std::function<void(World&)>;

  void add(int index, Builder builder) { builders_[index] = std::move(builder); }
  bool has(int index) const { return builders_.count(index) != 0; }
  const Builder* find(int index) const {
    auto it = builders_.find(index);
    return it == builders_.end() ? nullptr : &it->second;
  }

 private:
  std::map<int, Builder> builders_;
};

}  // namespace engine
