#include "physics/MeshSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "physics/RoundCast.h"

namespace engine {

namespace {
// The triangle-by-triangle cast, the cut in front of it; hits go to result as Bullet's own
// bridge sends them.
struct TriangleCast final : btTriangleConvexcastCallback {
  TriangleCast(const MeshSweep& sweep, const btTransform& meshToWorld, btScalar margin,
               btCollisionWorld::ConvexResultCallback& result, const btCollisionObject* object)
      : btTriangleConvexcastCallback(sweep.shape, sweep.from, sweep.to, meshToWorld, margin),
        meshToWorld_(meshToWorld),
        sweep_(sweep),
        result_(result),
        object_(object) {
    const btTransform worldToMesh = meshToWorld.inverse();
    btScalar extent = 0.0f;
    for (int i = 0; i < 4; ++i) {
      core_[i] = worldToMesh * sweep.core[i];
      const btVector3 a = core_[i].absolute();
      extent = std::max({extent, a.x(), a.y(), a.z()});
    }
    // Float rounding grows with the coordinates: far from the origin the margin grows with it.
    reach_ = sweep.radius + m_triangleCollisionMargin + MeshSweep::kClearance +
             extent * MeshSweep::kRelativeClearance;
    motion_ = core_[2] - core_[0];
    btScalar length = motion_.length();
    motion_ = length > btScalar(1e-12) ? motion_ / length : btVector3(0, 0, 0);
  }

  // Triangles wholly outside these bounds (the swept shape's, in the mesh's space) are left out
  // first: the field's walk hands over whole quads round them, a tree only what overlaps.
  void setBounds(const btVector3& low, const btVector3& high) {
    low_ = low;
    high_ = high;
    bounded_ = true;
  }

  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    if (sweep_.culling && (outside(triangle) || clear(triangle))) {
      ++*sweep_.culled;
      return;
    }
    ++*sweep_.cast;
    // The exact touch of the round shape, where Bullet's general convex cast would close in on it.
    RoundCast::Hit hit;
    if (!RoundCast::cast(core_[0], core_[1], sweep_.radius + m_triangleCollisionMargin, core_[2] - core_[0],
                         triangle, hit))
      return;
    if (hit.fraction < m_hitFraction)
      reportHit(meshToWorld_.getBasis() * hit.normal, meshToWorld_ * hit.point, hit.fraction, partId,
                triangleIndex);
  }

  btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                     int triangleIndex) override {
    if (fraction > result_.m_closestHitFraction) return fraction;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = partId;
    info.m_triangleIndex = triangleIndex;
    btCollisionWorld::LocalConvexResult hit(object_, &info, normal, point, fraction);
    return result_.addSingleResult(hit, true);
  }

 private:
  bool outside(const btVector3* t) const {
    if (!bounded_) return false;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::min({t[0][axis], t[1][axis], t[2][axis]}) > high_[axis] + reach_ - sweep_.radius) return true;
      if (std::max({t[0][axis], t[1][axis], t[2][axis]}) < low_[axis] - reach_ + sweep_.radius) return true;
    }
    return false;
  }
  // Some axis (the triangle's normal, an edge's outward normal in its plane, or the motion)
  // separates the swept shape from the triangle with the clearance to spare.
  bool clear(const btVector3* t) const {
    const btVector3 edges[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    btVector3 normal = edges[0].cross(t[2] - t[0]);
    btScalar length = normal.length();
    if (!(length > btScalar(1e-12))) return false;  // degenerate: Bullet judges it
    normal /= length;
    if (apart(t, normal)) return true;
    for (const btVector3& edge : edges) {
      btVector3 axis = edge.cross(normal);
      btScalar l = axis.length();
      if (l > btScalar(1e-12) && apart(t, axis / l)) return true;
    }
    return motion_.length2() > 0 && apart(t, motion_);
  }
  bool apart(const btVector3* t, const btVector3& axis) const {
    btScalar tMin = t[0].dot(axis), tMax = tMin;
    for (int i = 1; i < 3; ++i) {
      btScalar d = t[i].dot(axis);
      tMin = std::min(tMin, d);
      tMax = std::max(tMax, d);
    }
    btScalar sMin = core_[0].dot(axis), sMax = sMin;
    for (int i = 1; i < 4; ++i) {
      btScalar d = core_[i].dot(axis);
      sMin = std::min(sMin, d);
      sMax = std::max(sMax, d);
    }
    return sMin - reach_ > tMax || sMax + reach_ < tMin;
  }

  const btTransform meshToWorld_;
  const MeshSweep& sweep_;
  btCollisionWorld::ConvexResultCallback& result_;
  const btCollisionObject* object_;
  btVector3 core_[4];  // in the mesh's space
  btVector3 motion_;   // unit, in the mesh's space
  btScalar reach_;     // how far apart the core and a triangle must be along an axis
  btVector3 low_{0, 0, 0}, high_{0, 0, 0};
  bool bounded_ = false;
};
}  // namespace

void MeshSweep::run(const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result) const {
  auto* concave = static_cast<btConcaveShape*>(const_cast<btCollisionShape*>(object->getCollisionShape()));
  const btTransform& meshToWorld = object->getWorldTransform();
  const btTransform worldToMesh = meshToWorld.inverse();
  const btVector3 fromLocal = worldToMesh * from.getOrigin();
  const btVector3 toLocal = worldToMesh * to.getOrigin();
  const btTransform rotation(worldToMesh.getBasis() * to.getBasis());
  TriangleCast triangles(*this, meshToWorld, concave->getMargin(), result, object);
  triangles.m_hitFraction = result.m_closestHitFraction;
  triangles.m_allowedPenetration = 0.0f;  // convexSweepTest's default, which the queries use
  btVector3 boxMin, boxMax;
  shape->getAabb(rotation, boxMin, boxMax);
  if (concave->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    static_cast<btBvhTriangleMeshShape*>(concave)->performConvexcast(&triangles, fromLocal, toLocal, boxMin,
                                                                     boxMax);
    return;
  }
  // A height field hands over the triangles of every quad round the swept box's bounds.
  btVector3 low = fromLocal, high = fromLocal;
  low.setMin(toLocal);
  high.setMax(toLocal);
  triangles.setBounds(low + boxMin, high + boxMax);
  concave->processAllTriangles(&triangles, low + boxMin, high + boxMax);
}

}  // namespace engine
