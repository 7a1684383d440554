#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// How the renderer draws an object. Objects without one are still drawn: solid colliders as their
// shape, mesh colliders as terrain, and whatever the game's own drawing (SceneDrawer) takes on. An
// Appearance replaces what its object's colliders would show. Dinosaur and Figure are looks the
// game's drawing poses (a creature by its clips; the player's body as seen in third person); the
// engine alone draws nothing for them.
class Appearance : public Component {
 public:
  enum class Look { Hidden, House, Tree, Rock, Dinosaur, Block, Figure };

  Look look = Look::Block;
  // Footprint and height in metres (x, y, z) for houses, trees, rocks and blocks; the object's
  // scale applies on top. Dinosaurs take their size from their kind and the object's scale.
  Vec3 size{1.0f, 1.0f, 1.0f};
  // The look's own colour when alpha is 0.
  Vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
