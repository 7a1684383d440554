#include "physics/SteadyBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {
constexpr int kMovingMark = 1;

// The stage lists' own linking (links[0] back, links[1] on), as Bullet's broadphase keeps them.
void link(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) {
    item->links[0]->links[1] = item->links[1];
  } else {
    list = item->links[1];
  }
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
}  // namespace

void SteadyBroadphase::markMoving(btCollisionObject& object) { object.setUserIndex3(kMovingMark); }

bool SteadyBroadphase::isMoving(const btCollisionObject& object) {
  return object.getUserIndex3() == kMovingMark;
}

void SteadyBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // collide() first advances the stage, then passes that stage's proxies to the still tree: the
  // moving objects' ones join the current stage instead.
  const int passing = (m_stageCurrent + 1) % STAGECOUNT;
  btDbvtProxy* proxy = m_stageRoots[passing];
  while (proxy) {
    btDbvtProxy* next = proxy->links[1];
    if (isMoving(*static_cast<const btCollisionObject*>(proxy->m_clientObject))) {
      unlink(proxy, m_stageRoots[passing]);
      link(proxy, m_stageRoots[m_stageCurrent]);
      proxy->stage = m_stageCurrent;
    }
    proxy = next;
  }
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace engine
