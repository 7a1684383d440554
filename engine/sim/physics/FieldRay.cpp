/*
 * Casts a ray against a Bullet height field and forwards hits on its upper side to the caller's
 * result callback. run() moves the ray into the field's space and lets Bullet walk the quads,
 * which calls reportHit for the triangles the ray crosses. The hit fraction links the two: it
 * starts from the result's closest hit, and what reportHit returns limits the rest of the walk.
 */
#include "physics/FieldRay.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

namespace {
struct FieldTriangles final : btTriangleRaycastCallback {
  FieldTriangles(const FieldRay& field, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result, const btCollisionObject* object)
      : btTriangleRaycastCallback(from, to, kF_KeepUnflippedNormal),
        field_(field),
        result_(result),
        object_(object) {}

  btScalar reportHit(const btVector3& normal, btScalar fraction, int column, int row) override {
    // Every triangle of a field faces up in its own space, however Bullet wound it.
    const btVector3 up = normal.y() < 0 ? -normal : normal;
    // Returning the fraction unchanged leaves the ray's reach as it was, so an upper side further
    // on can still be hit.
    if (up.dot(m_to - m_from) >= 0) return m_hitFraction;  // met from below: a back face
    const btVector3 point = m_from.lerp(m_to, fraction);
    // The field is centred on its origin, so half the column count shifts x to count from the
    // edge. With 4 columns of size 2, x = 1 gives 0.5 + 2 = 2.5, and in column 2 u is 0.5.
    const btScalar u = point.x() / field_.cellX + btScalar(0.5) * static_cast<btScalar>(field_.columns) -
                       static_cast<btScalar>(column);
    const btScalar v = point.z() / field_.cellZ + btScalar(0.5) * static_cast<btScalar>(field_.rows) -
                       static_cast<btScalar>(row);
    btCollisionWorld::LocalShapeInfo info;
    // In column 2 with u = 0.5, v = 0.75 gives part 4 and v = 0.25 gives part 5; a point on the
    // diagonal counts as the second triangle.
    info.m_shapePart = 2 * column + (v > u ? 0 : 1);  // the first triangle is the half above the diagonal
    info.m_triangleIndex = row;
    btCollisionWorld::LocalRayResult hit(object_, &info, object_->getWorldTransform().getBasis() * up,
                                         fraction);
    return result_.addSingleResult(hit, true);
  }

 private:
  const FieldRay& field_;
  btCollisionWorld::RayResultCallback& result_;
  const btCollisionObject* object_;
};
}  // namespace

void FieldRay::run(const btCollisionObject* object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result) const {
  // The cast is unchecked: the object must carry a height field.
  const auto* shape = static_cast<const btHeightfieldTerrainShape*>(object->getCollisionShape());
  const btTransform worldToField = object->getWorldTransform().inverse();
  FieldTriangles triangles(*this, worldToField * from, worldToField * to, result, object);
  triangles.m_hitFraction = result.m_closestHitFraction;
  shape->performRaycast(&triangles, triangles.m_from, triangles.m_to);
}

}  // namespace engine
