#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// A ray against a height field, as btCollisionWorld::rayTestSingle casts it, except that it keeps
// the field's front faces (the ground's upper side) itself: Bullet's walk along the field hands
// its triangles over wound the other way from the ones its other queries see, so its back-face
// filter would keep the ground's underside. Hits name the triangle the way the field's other
// queries do (part: twice the quad's column, plus one for the quad's second triangle; triangle:
// its row), from where the ray meets the quad.
struct FieldRay {
  float cellX = 1.0f, cellZ = 1.0f;  // the field's local scale along x and z: one quad's size
  int columns = 0, rows = 0;         // quads along x and z

  void run(const btCollisionObject* object, const btVector3& from, const btVector3& to,
           btCollisionWorld::RayResultCallback& result) const;
};

}  // namespace engine
