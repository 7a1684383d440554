#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// How the renderer draws an object. Objects without one are still drawn: creatures (a HealthUnit)
// as dinosaurs named by their object's name, solid colliders as their shape, mesh colliders as
// terrain. An Appearance replaces what its object's colliders would show. A Figure is the player's
// body as seen in third person: standing on the object's origin, facing its forward, its arms
// reaching for the player's weapon object wherever that is held.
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
