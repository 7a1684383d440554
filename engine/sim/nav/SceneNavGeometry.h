#pragma once

#include "nav/NavGeometry.h"

namespace engine {

class World;

// The navigation input of a scene: the triangles of its static colliders marked walkable or
// obstacle, plus the solid volume of every obstacle box, so that the floor sealed inside a house
// does not become an island of the mesh.
NavGeometry collectSceneNavGeometry(World& world);

}  // namespace engine
