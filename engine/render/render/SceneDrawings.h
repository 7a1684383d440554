#pragma once

#include <memory>
#include <vector>

#include "core/World.h"
#include "render/SceneDrawer.h"

namespace engine {

// The world's registered game drawing (world.service<SceneDrawings>()), asked in the order added.
// A world without one is drawn by the scene view alone.
class SceneDrawings final : public WorldService {
 public:
  explicit SceneDrawings(World& /*world*/) {}

  void add(std::unique_ptr<SceneDrawer> drawer) { drawers_.push_back(std::move(drawer)); }
  const std::vector<std::unique_ptr<SceneDrawer>>& drawers() const { return drawers_; }

 private:
  std::vector<std::unique_ptr<SceneDrawer>> drawers_;
};

}  // namespace engine
