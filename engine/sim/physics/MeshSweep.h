#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace engine {

// A sweep of a round shape (a sphere, or a capsule: a core segment grown by radius) against
// unscaled triangle meshes and height fields, done as Bullet's own sweep walks them, except that a
// triangle the whole swept shape stays clear of is left out first, and the triangles left are cast
// exactly (RoundCast) rather than by Bullet's general convex cast. A touch is reported within
// RoundCast::kTolerance of a triangle and distances never fall below the true ones, so a triangle
// kept kClearance away (along the triangle's normal, an edge's outward normal or the motion) could
// not have been hit: leaving it out changes nothing, for a fraction of the cost on ground the
// shape slides along or lifts off.
struct MeshSweep {
  static constexpr btScalar kClearance = 0.005f;  // metres; far above the cast's tolerance and float error
  static constexpr btScalar kRelativeClearance = 1e-5f;  // per metre from the mesh's origin

  const btConvexShape* shape = nullptr;
  btTransform from, to;
  btVector3 core[4];  // the core segment's ends at the start and at the end of the sweep (world)
  btScalar radius = 0.0f;
  bool culling = true;
  std::uint64_t* cast = nullptr;    // triangles given to the exact cast
  std::uint64_t* culled = nullptr;  // triangles left out

  // The sweep of a round shape whose core segment runs from centre + half to centre - half.
  void prepare(const btConvexShape* s, const btTransform& f, const btTransform& t, btVector3 half,
               btScalar r) {
    shape = s;
    from = f;
    to = t;
    radius = r;
    core[0] = f.getOrigin() + half;
    core[1] = f.getOrigin() - half;
    core[2] = t.getOrigin() + half;
    core[3] = t.getOrigin() - half;
  }
  // A collider's own shape: false when it is not a capsule or a sphere, or turns on the way; its
  // sweeps then go to Bullet whole.
  bool prepareCollider(const btCollisionShape* s, const btTransform& f, const btTransform& t) {
    if (!(t.getBasis() == f.getBasis())) return false;
    if (s->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
      const auto* capsule = static_cast<const btCapsuleShape*>(s);
      prepare(capsule, f, t, f.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight(),
              capsule->getRadius());
      return true;
    }
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const auto* sphere = static_cast<const btSphereShape*>(s);
      prepare(sphere, f, t, btVector3(0, 0, 0), sphere->getRadius());
      return true;
    }
    return false;
  }

  static bool handles(const btCollisionObject* object) {
    const int type = object->getCollisionShape()->getShapeType();
    return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE;
  }

  // What btCollisionWorld::objectQuerySingle does for an unscaled triangle mesh or a height field.
  void run(const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result) const;
};

}  // namespace engine
