#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

class btCollisionObject;

namespace engine {

// Bullet's dynamic-tree broadphase passes a proxy that has not moved over two pair searches from
// the tree of moving proxies to the tree of still ones, and back at its next move; each pass
// allocates a tree node (a tree keeps one spare), so creatures that stop and go allocate every
// few frames. This one keeps the proxies of objects marked as moving among the moving ones, so a
// steady frame allocates nothing; scenery that never moves still settles among the still ones.
// Physics marks an object when it first re-poses it.
class SteadyBroadphase final : public btDbvtBroadphase {
 public:
  // The mark is the object's third user index, which nothing else uses.
  static void markMoving(btCollisionObject& object);
  static bool isMoving(const btCollisionObject& object);

  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
};

}  // namespace engine
