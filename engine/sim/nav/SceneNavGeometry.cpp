/*
 * Turns the static colliders of a world's physics into mesh input: it takes their triangles,
 * demotes walkable ones that are too steep, then adds the volumes of solid obstacle boxes.
 */
#include "nav/SceneNavGeometry.h"

#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"

namespace engine {

NavGeometry collectSceneNavGeometry(World& world) {
  Physics& physics = world.service<Physics>();
  NavGeometry geometry;
  physics.collectStaticGeometry(geometry.vertices, geometry.triangles, geometry.areas);
  // A walkable box brings its sides too; faces steeper than 45 degrees are walls, not ground.
  for (std::size_t t = 0; t < geometry.areas.size(); ++t) {
    if (geometry.areas[t] != NavGeometry::kWalkable) continue;
    const Vec3& a = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * t])];
    const Vec3& b = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * t + 1])];
    const Vec3& c = geometry.vertices[static_cast<std::size_t>(geometry.triangles[3 * t + 2])];
    Vec3 normal = math::normalized(math::cross(b - a, c - a));
    // 0.7071 is the cosine of 45 degrees. A floor has normal.y 1 and stays walkable; a wall at 0
    // and an underside at -1 become obstacles.
    if (normal.y < 0.7071f) geometry.areas[t] = NavGeometry::kObstacle;
  }

  std::vector<Collider*> colliders;
  physics.getColliders(colliders);
  for (Collider* collider : colliders) {
    auto* box = dynamic_cast<BoxCollider*>(collider);
    if (!box || !box->obstacle || box->isTrigger() || box->isKinematic()) continue;
    // Only the volume: its faces came with the triangles above.
    NavGeometry solid;
    // The half extents are doubled to give full edge lengths. The box goes into a temporary
    // geometry so that its volumes alone are copied.
    solid.addBox(box->worldCentre(), box->worldHalfExtents() * 2.0f, box->transform().rotation(),
                 NavGeometry::kObstacle);
    geometry.volumes.insert(geometry.volumes.end(), solid.volumes.begin(), solid.volumes.end());
  }
  return geometry;
}

}  // namespace engine
