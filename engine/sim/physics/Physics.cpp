#include "physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Probe.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/FieldRay.h"
#include "physics/MeshCollider.h"
#include "physics/MeshSweep.h"
#include "physics/SphereCollider.h"
#include "physics/SteadyBroadphase.h"

namespace engine {

// One registered collider's Bullet side. Owned by Physics::Impl; the collider points at it while
// registered, the Bullet object points back through its user pointer.
struct PhysicsBody {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  const Transform* transform = nullptr;
  std::uint64_t sequence = 0;          // registration order
  Vec3 builtScale{1.0f, 1.0f, 1.0f};   // the lossy scale the shape was built for
  Vec3 halfExtents{0.0f, 0.0f, 0.0f};  // boxes: world half extents of the built shape
  bool trigger = false;
  bool inWorld = false;         // false for a collider without triangles
  std::uint32_t queryMark = 0;  // raycastAll's one-hit-per-collider filter
  std::uint32_t syncMark = 0;   // the sync's one-look-per-collider filter
  std::uint32_t slot = 0;       // its place in Physics::Impl::slots
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btBvhTriangleMeshShape> meshTree;
  // A height grid's field: its heights in Bullet's order (rows of x), the grid it came from, and
  // where the field's origin (the middle of its bounds) lies in the mesh's space.
  std::vector<float> fieldHeights;
  const HeightGrid* grid = nullptr;
  FieldRay fieldRay;
  Vec3 shapeOffset{0.0f, 0.0f, 0.0f};
  std::unique_ptr<btCollisionShape> shape;  // the shape in the world (for a scaled mesh, the wrapper)
  std::unique_ptr<btCollisionObject> bullet;
};

namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Solids pair only with triggers in the broadphase: no pair bookkeeping for scenery against scenery.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// Whether a trigger's layer mask lets it touch the other collider (both ways for two triggers).
bool layersMeet(const PhysicsBody& a, const PhysicsBody& b) {
  if (a.trigger && !(a.collider->triggerMask() & layerBit(b.object->layer()))) return false;
  if (b.trigger && !(b.collider->triggerMask() & layerBit(a.object->layer()))) return false;
  return true;
}

// The broadphase's own group test, then the triggers' layer masks: a pair they exclude is never
// made, so it costs no exact test.
struct TriggerLayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    const auto* a = static_cast<const PhysicsBody*>(
        static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const PhysicsBody*>(
        static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    return !a || !b || layersMeet(*a, *b);
  }
};

// A trigger's Bullet side: the plain ghost keeps the list of overlapping objects the trigger step
// reads, in the same order the pair-caching one does, without that one's own pair cache. The list
// is reserved ahead, so that a trigger's first crowd of neighbours does not allocate mid-level.
struct TriggerGhost final : btGhostObject {
  static constexpr int kOverlapsReserve = 16;
  TriggerGhost() { m_overlappingObjects.reserve(kOverlapsReserve); }
};

// Bullet's dispatcher lists its live contact manifolds; the trigger step's contact tests make one at
// a time. Reserved ahead, so that the first contact test of a level does not allocate.
struct TriggerDispatcher final : btCollisionDispatcher {
  static constexpr int kManifoldsReserve = 8;
  explicit TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(kManifoldsReserve);
  }
};

// The dirty check's stamp of the ancestors from `from` up: their identities and change counters
// mixed, so that a move or a re-parenting anywhere there changes it.
inline std::uint64_t ancestorStamp(const Transform* from) {
  std::uint64_t h = 0;
  for (const Transform* p = from; p; p = p->parent()) {
    h ^= reinterpret_cast<std::uintptr_t>(p) + (static_cast<std::uint64_t>(p->changeCount()) << 32);
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h;
}

inline PhysicsBody* bodyOf(const btCollisionObject* object) {
  return static_cast<PhysicsBody*>(object->getUserPointer());
}

struct QueryFilter {
  LayerMask mask;
  bool includeTriggers;
  bool accepts(const btCollisionObject* object) const {
    const PhysicsBody* body = bodyOf(object);
    if (!body || (body->trigger && !includeTriggers)) return false;
    return ((mask >> body->object->layer()) & 1u) != 0;
  }
};

// Leaves out a collider and those it ignores (the character mover's own queries).
struct Exclusion {
  const btCollisionObject* self = nullptr;
  const std::vector<Collider*>* ignored = nullptr;
  bool excludes(const btCollisionObject* object) const {
    if (object == self) return true;
    if (!ignored || ignored->empty()) return false;
    Collider* other = bodyOf(object)->collider;
    return std::find(ignored->begin(), ignored->end(), other) != ignored->end();
  }
};

// Where Bullet says a hit lies on a concave shape: the part and the triangle within it.
struct ShapeSpot {
  int part = -1;
  int triangle = -1;
  static ShapeSpot of(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? ShapeSpot{info->m_shapePart, info->m_triangleIndex} : ShapeSpot{};
  }
};

// A height field is cast by FieldRay, which keeps its upper side as a mesh's front. Bullet asks
// whether an object needs the ray just before casting it: answering there and declining keeps
// every hit in Bullet's order.
bool castField(const btCollisionObject* object, const btVector3& from, const btVector3& to,
               const btCollisionWorld::RayResultCallback& result) {
  const PhysicsBody* body = bodyOf(object);
  if (!body->grid) return false;
  body->fieldRay.run(object, from, to, const_cast<btCollisionWorld::RayResultCallback&>(result));
  return true;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  ClosestRay(const btVector3& a, const btVector3& b, QueryFilter f, Exclusion e = {})
      : from(a), to(b), filter(f), exclusion(e) {}
  btVector3 from, to;
  QueryFilter filter;
  Exclusion exclusion;
  btVector3 normal{0, 0, 0};
  ShapeSpot spot;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return filter.accepts(object) && !exclusion.excludes(object) && !castField(object, from, to, *this);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    spot = ShapeSpot::of(r.m_localShapeInfo);
    return r.m_hitFraction;
  }
};

struct RawHit {
  btScalar fraction;
  const btCollisionObject* object;
  btVector3 normal;
  ShapeSpot spot;
};

struct AllRays final : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& a, const btVector3& b, QueryFilter f, std::vector<RawHit>& out)
      : from(a), to(b), filter(f), hits(out) {}
  btVector3 from, to;
  QueryFilter filter;
  std::vector<RawHit>& hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return filter.accepts(object) && !castField(object, from, to, *this);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, r.m_collisionObject, n, ShapeSpot::of(r.m_localShapeInfo)});
    return m_closestHitFraction;  // keep going: every hit
  }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  explicit ClosestSweep(QueryFilter f, Exclusion e = {}, const MeshSweep* m = nullptr)
      : filter(f), exclusion(e), meshes(m) {}
  QueryFilter filter;
  Exclusion exclusion;
  const MeshSweep* meshes;  // when set, triangle meshes are swept here, in the broadphase's order
  const btCollisionObject* hitObject = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  ShapeSpot spot;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.accepts(object) || exclusion.excludes(object)) return false;
    if (meshes && MeshSweep::handles(object)) {
      // Bullet calls this just before its own query of the object: answering here and declining
      // keeps every hit in the order Bullet would have found it.
      meshes->run(object, const_cast<ClosestSweep&>(*this));
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hitObject = r.m_hitCollisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : hitObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;  // Bullet reports the world-space point here
    spot = ShapeSpot::of(r.m_localShapeInfo);
    return r.m_hitFraction;
  }
};

struct TouchTest final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0;
  }
};

// The part [t0, t1] of origin + direction * t, 0 <= t <= length, inside the box; false if none.
bool clipToBox(Vec3 origin, Vec3 direction, float length, Vec3 lo, Vec3 hi, float& t0, float& t1) {
  t0 = 0.0f;
  t1 = length;
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis], d = direction[axis];
    if (std::abs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float a = (lo[axis] - o) / d, b = (hi[axis] - o) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

GameObject& ownerOf(Collider& collider) { return collider.gameObject(); }

// An object being destroyed (itself or through an ancestor) is told nothing more.
bool dying(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->isDestroyPending()) return true;
  }
  return false;
}

}  // namespace

// ---- The service's state ---------------------------------------------------------------------

struct Physics::Impl {
  btDefaultCollisionConfiguration configuration;
  TriggerDispatcher dispatcher{&configuration};
  SteadyBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  TriggerLayerFilter layerFilter;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  // The dirty check reads a compact array (registration order, beside bodies). A transform's own
  // counter also counts its re-parentings, so while it is unchanged its parent is the same object:
  // the check reads the counters up the chain and stops at the first change. The nearest kTracked
  // ancestors are compared exactly; above them, a stamp of the rest. Roots touch only `slots`.
  static constexpr int kTracked = 3;
  struct Slot {
    const Transform* transform;
    std::uint32_t count;  // the transform's own changeCount
    std::uint8_t depth;   // ancestors tracked, at most kTracked
    bool deeper;          // the chain goes on above the tracked ones
  };
  struct SlotChain {
    PhysicsBody* body;
    const Transform* ancestors[kTracked];
    std::uint32_t counts[kTracked];
    std::uint64_t rest;  // ancestorStamp above the tracked ones
  };
  static void record(Slot& slot, SlotChain& chain) {
    const Transform* t = slot.transform;
    slot.count = t->changeCount();
    slot.depth = 0;
    const Transform* p = t->parent();
    for (; p && slot.depth < kTracked; p = p->parent(), ++slot.depth) {
      chain.ancestors[slot.depth] = p;
      chain.counts[slot.depth] = p->changeCount();
    }
    slot.deeper = p != nullptr;
    chain.rest = slot.deeper ? ancestorStamp(p) : 0;
  }
  static bool moved(const Slot& slot, const SlotChain& chain) {
    if (slot.transform->changeCount() != slot.count) return true;
    for (int i = 0; i < slot.depth; ++i) {
      if (chain.ancestors[i]->changeCount() != chain.counts[i]) return true;
    }
    return slot.deeper && ancestorStamp(chain.ancestors[kTracked - 1]->parent()) != chain.rest;
  }
  std::vector<std::unique_ptr<PhysicsBody>> bodies;  // registration order
  std::vector<Slot> slots;
  std::vector<SlotChain> chains;  // beside slots
  // The bodies by transform (then registration), to find those under a moved transform.
  struct ByTransform {
    const Transform* transform;
    PhysicsBody* body;
    friend bool operator<(const ByTransform& x, const ByTransform& y) {
      return x.transform != y.transform ? std::less<const Transform*>()(x.transform, y.transform)
                                        : x.body->sequence < y.body->sequence;
    }
  };
  std::vector<ByTransform> byTransform;
  std::vector<std::uint32_t> candidates;  // scratch of sync: slots
  std::vector<const Transform*> walk;     // scratch of sync
  std::uint64_t nextSequence = 1;
  std::uint64_t reposes = 0;
  std::uint64_t dirtyChecks = 0;
  World* owner = nullptr;
  std::uint32_t syncMark = 0;
  std::uint32_t queryMark = 0;
  bool sweepCulling = true;
  std::uint64_t trianglesCast = 0;
  std::uint64_t trianglesCulled = 0;
  int inWorldCount = 0;
  int triggersInWorld = 0;

  // Trigger contacts, sorted by (first, second) sequence; first < second.
  struct Contact {
    std::uint64_t first, second;
    Handle<Collider> a, b;  // a has sequence `first`
    friend bool operator<(const Contact& x, const Contact& y) {
      return x.first != y.first ? x.first < y.first : x.second < y.second;
    }
    bool samePair(const Contact& o) const { return first == o.first && second == o.second; }
  };
  std::vector<Contact> contacts;
  std::vector<Contact> fresh, exits, enters;  // scratch of the trigger step
  std::vector<RawHit> rawHits;                // scratch of raycastAll

  // Scratch sizes kept ahead of need, so that the frame's steps do not grow them the first time
  // many colliders touch a trigger or a ray crosses many colliders.
  static constexpr std::size_t kRawHitsReserve = 64;
  static constexpr std::size_t kContactsPerTrigger = 4;
  static constexpr std::size_t kContactsReserve = 64;

  void reserveContacts() {
    const std::size_t want =
        kContactsReserve + kContactsPerTrigger * static_cast<std::size_t>(triggersInWorld);
    for (std::vector<Contact>* v : {&contacts, &fresh, &exits, &enters}) {
      if (v->capacity() < want) v->reserve(want * 2);
    }
  }

  Impl() {
    rawHits.reserve(kRawHitsReserve);
    candidates.reserve(kRawHitsReserve);
    walk.reserve(kRawHitsReserve);
    reserveContacts();
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter);
    // Pairs are searched once a frame, by the trigger step, rather than at every re-pose.
    broadphase.m_deferedcollide = true;
  }

  void reserveColliders(std::size_t room) {
    slots.reserve(room);
    chains.reserve(room);
    bodies.reserve(room);
    byTransform.reserve(room);
  }

  ~Impl() {
    for (auto& body : bodies) {
      if (body->inWorld) world.removeCollisionObject(body->bullet.get());
      body->collider->body_ = nullptr;
      body->collider->physics_ = nullptr;
    }
  }

  // Looks only at what the world listed as moved since the last sync (nothing when nothing
  // moved, so a query between two moves costs what Bullet's does) and re-poses, in registration
  // order, the colliders whose transform or an ancestor changed. When many transforms moved (a
  // crowd's step), one pass over the compact slots is cheaper than finding each one's colliders.
  static constexpr std::size_t kScanRatio = 16;  // colliders per moved transform that a pass costs

  void sync() {
    const std::span<Transform* const> movedList = owner->movedWatchedTransforms();
    if (movedList.empty()) return;
    if (movedList.size() * kScanRatio >= slots.size()) {
      owner->clearMovedWatchedTransforms();
      const std::size_t n = slots.size();
      dirtyChecks += n;
      for (std::size_t i = 0; i < n; ++i) {
        if (!moved(slots[i], chains[i])) [[likely]]
          continue;
        record(slots[i], chains[i]);
        repose(*chains[i].body);
      }
      return;
    }
    if (++syncMark == 0) {  // wrapped: clear the old marks
      for (auto& body : bodies) body->syncMark = 0;
      syncMark = 1;
    }
    candidates.clear();
    for (const Transform* t : movedList) gather(t);
    owner->clearMovedWatchedTransforms();
    std::sort(candidates.begin(), candidates.end());
    dirtyChecks += candidates.size();
    for (std::uint32_t i : candidates) {
      if (!moved(slots[i], chains[i])) continue;
      record(slots[i], chains[i]);
      repose(*chains[i].body);
    }
  }

  // The bodies on `from` and on its descendants, skipping subtrees that hold none.
  void gather(const Transform* from) {
    walk.clear();
    walk.push_back(from);
    while (!walk.empty()) {
      const Transform* t = walk.back();
      walk.pop_back();
      auto it = std::lower_bound(byTransform.begin(), byTransform.end(), t,
                                 [](const ByTransform& e, const Transform* key) {
                                   return std::less<const Transform*>()(e.transform, key);
                                 });
      for (; it != byTransform.end() && it->transform == t; ++it) {
        if (it->body->syncMark == syncMark) continue;
        it->body->syncMark = syncMark;
        candidates.push_back(it->body->slot);
      }
      for (const Transform* child : t->children()) {
        if (child->watchedBelow() != 0) walk.push_back(child);
      }
    }
  }

  struct Pose {
    btTransform transform;
    Vec3 scale;
  };

  // A transform's world position, rotation and lossy scale in one walk up its ancestors, by the
  // same arithmetic as Transform::position(), rotation() and lossyScale(), each of which walks them
  // again: the same values, bit for bit, for a third of the walking.
  static constexpr int kPoseDepth = 16;
  static void worldPose(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) {
    const Transform* chain[kPoseDepth];
    int depth = 0;
    position = t.localPosition();
    for (const Transform* a = t.parent(); a; a = a->parent()) {
      if (depth == kPoseDepth) {  // deeper than scenes go: the transform's own walks
        position = t.position();
        rotation = t.rotation();
        scale = t.lossyScale();
        return;
      }
      chain[depth++] = a;
      position = a->localPosition() + math::rotate(a->localRotation(), a->localScale() * position);
    }
    // Root first, then down to t.
    const Transform* root = depth > 0 ? chain[depth - 1] : &t;
    rotation = root->localRotation();
    scale = root->localScale();
    for (int i = depth - 2; i >= -1; --i) {
      const Transform* below = i >= 0 ? chain[i] : &t;
      rotation = glm::normalize(rotation * below->localRotation());
      scale = scale * below->localScale();
    }
  }

  static Pose poseOf(const PhysicsBody& body) { return poseOf(body, body.shapeOffset); }
  // The pose of a point `offset` from the collider's centre, in its object's space.
  static Pose poseOf(const PhysicsBody& body, Vec3 offset) {
    const Collider& c = *body.collider;
    Vec3 position, scale;
    Quat rotation;
    worldPose(*body.transform, position, rotation, scale);
    if (!c.followsRotation()) rotation = math::identity();
    Vec3 origin = position + math::rotate(rotation, (c.centre() + offset) * scale);
    return {btTransform(toBt(rotation), toBt(origin)), scale};
  }

  // Builds body.shape for the collider's current geometry at the given lossy scale; false when the
  // collider has nothing to collide with (a mesh without triangles).
  static bool buildShape(PhysicsBody& body, Vec3 scale) {
    const Collider& c = *body.collider;
    Vec3 s = glm::abs(scale);
    body.builtScale = scale;
    body.shape.reset();
    body.grid = nullptr;
    body.shapeOffset = Vec3(0.0f);
    switch (c.kind()) {
      case Collider::Kind::Box: {
        Vec3 half = glm::max(static_cast<const BoxCollider&>(c).size() * s * 0.5f, Vec3(1e-4f));
        body.halfExtents = half;
        body.shape = std::make_unique<btBoxShape>(toBt(half));
        return true;
      }
      case Collider::Kind::Sphere: {
        float r = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z});
        body.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
        return true;
      }
      case Collider::Kind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        float r = std::max(capsule.radius() * std::max(s.x, s.z), 1e-4f);
        float h = std::max(capsule.height() * s.y, 2.0f * r);
        body.shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
        return true;
      }
      case Collider::Kind::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        if (mesh.triangleCount() == 0) return false;
        // A height field takes a positive scale only (a mirrored grid would face down).
        if (const HeightGrid* grid = mesh.heightGrid();
            grid && scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f) {
          buildField(body, *grid, scale);
          return true;
        }
        if (!body.meshTree) {
          // The arrays stay the collider's; setMesh rebuilds the body as soon as it replaces them.
          btIndexedMesh part;
          part.m_numTriangles = mesh.triangleCount();
          part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices().data());
          part.m_triangleIndexStride = 3 * sizeof(int);
          part.m_numVertices = static_cast<int>(mesh.vertices().size());
          part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices().data());
          part.m_vertexStride = sizeof(Vec3);
          part.m_indexType = PHY_INTEGER;
          part.m_vertexType = PHY_FLOAT;
          body.meshData = std::make_unique<btTriangleIndexVertexArray>();
          body.meshData->addIndexedMesh(part, PHY_INTEGER);
          body.meshTree = std::make_unique<btBvhTriangleMeshShape>(body.meshData.get(), true, true);
        }
        if (scale == Vec3(1.0f)) return true;  // the tree itself is the shape (see shapeInWorld)
        body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.meshTree.get(), toBt(scale));
        return true;
      }
    }
    return false;
  }

  // Bullet's height field over the grid: corner (i, j) is its stick (i, j), its quads split along
  // the same diagonal as the grid's mesh (flipped quad edges), its local scale the cell and the
  // object's scale. The field's origin is the middle of its bounds, so the body stands there.
  static void buildField(PhysicsBody& body, const HeightGrid& grid, Vec3 scale) {
    const int width = grid.columns + 1, length = grid.rows + 1;
    body.fieldHeights.resize(static_cast<std::size_t>(grid.corners()));
    float low = grid.heights.front(), high = low;
    for (int i = 0; i < width; ++i) {
      for (int j = 0; j < length; ++j) {
        const float h = grid.at(i, j);
        body.fieldHeights[static_cast<std::size_t>(j * width + i)] = h;
        low = std::min(low, h);
        high = std::max(high, h);
      }
    }
    auto field = std::make_unique<btHeightfieldTerrainShape>(width, length, body.fieldHeights.data(), low,
                                                             high, 1, true);
    field->setLocalScaling(btVector3(grid.cell * scale.x, scale.y, grid.cell * scale.z));
    body.shape = std::move(field);
    body.grid = &grid;
    body.fieldRay = FieldRay{grid.cell * scale.x, grid.cell * scale.z, grid.columns, grid.rows};
    body.shapeOffset = Vec3(grid.x0 + 0.5f * grid.cell * static_cast<float>(grid.columns),
                            0.5f * (low + high), grid.z0 + 0.5f * grid.cell * static_cast<float>(grid.rows));
  }

  static btCollisionShape* shapeInWorld(PhysicsBody& body) {
    return body.shape ? body.shape.get() : body.meshTree.get();
  }

  void insert(PhysicsBody& body) {
    Pose pose = poseOf(body);
    if (!buildShape(body, pose.scale)) return;
    if (body.shapeOffset != Vec3(0.0f)) pose = poseOf(body);
    body.trigger = body.collider->isTrigger();
    if (!body.bullet || (btGhostObject::upcast(body.bullet.get()) != nullptr) != body.trigger) {
      if (body.trigger) {
        body.bullet = std::make_unique<TriggerGhost>();
      } else {
        body.bullet = std::make_unique<btCollisionObject>();
      }
    }
    btCollisionObject& object = *body.bullet;
    object.setUserPointer(&body);
    object.setCollisionShape(shapeInWorld(body));
    object.setWorldTransform(pose.transform);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (body.trigger) {
      world.addCollisionObject(&object, kTriggerGroup, btBroadphaseProxy::AllFilter);
    } else {
      world.addCollisionObject(&object, kSolidGroup, kTriggerGroup);
    }
    body.inWorld = true;
    ++inWorldCount;
    if (body.trigger) {
      ++triggersInWorld;
      reserveContacts();
    }
  }

  void withdraw(PhysicsBody& body) {
    if (!body.inWorld) return;
    world.removeCollisionObject(body.bullet.get());
    body.inWorld = false;
    --inWorldCount;
    if (body.trigger) --triggersInWorld;
  }

  void repose(PhysicsBody& body) {
    ++reposes;
    if (!body.inWorld) return;
    SteadyBroadphase::markMoving(*body.bullet);
    Pose pose = poseOf(body);
    if (pose.scale != body.builtScale) {
      withdraw(body);
      insert(body);
      return;
    }
    body.bullet->setWorldTransform(pose.transform);
    world.updateSingleAabb(body.bullet.get());
  }

  // Full rebuild after a geometry or trigger change.
  void rebuild(PhysicsBody& body) {
    withdraw(body);
    body.shape.reset();
    body.meshTree.reset();
    body.meshData.reset();
    body.grid = nullptr;
    body.shapeOffset = Vec3(0.0f);
    insert(body);
  }

  PhysicsBody* bodyBySequence(std::uint64_t sequence) const {
    auto it = std::lower_bound(
        bodies.begin(), bodies.end(), sequence,
        [](const std::unique_ptr<PhysicsBody>& b, std::uint64_t s) { return b->sequence < s; });
    return it != bodies.end() && (*it)->sequence == sequence ? it->get() : nullptr;
  }

  bool touching(PhysicsBody& a, PhysicsBody& b) {
    TouchTest test;
    world.contactPairTest(a.bullet.get(), b.bullet.get(), test);
    return test.touching;
  }

  RaycastHit toHit(const btCollisionObject* object, btVector3 normal, ShapeSpot spot, Vec3 point,
                   float distance) const {
    RaycastHit hit;
    PhysicsBody* body = bodyOf(object);
    hit.collider = body->collider;
    hit.point = point;
    hit.normal = math::normalized(fromBt(normal));
    hit.distance = distance;
    hit.faceIndex = -1;
    if (body->grid) {
      // The field names a triangle by its quad's row (the part: twice the column, plus one for the
      // second triangle) and column; the grid's mesh numbers them column by column.
      hit.faceIndex = ((spot.part >> 1) * body->grid->rows + spot.triangle) * 2 + (spot.part & 1);
    } else if (body->collider->kind() == Collider::Kind::Mesh) {
      hit.faceIndex = spot.triangle;
    }
    return hit;
  }

  MeshSweep meshSweep() {
    MeshSweep sweep;
    sweep.culling = sweepCulling;
    sweep.cast = &trianglesCast;
    sweep.culled = &trianglesCulled;
    return sweep;
  }

  // The query segment cut to the world's bounds (plus a margin), for precision and speed.
  bool clip(Vec3 origin, Vec3 direction, float maxDistance, float margin, float& t0, float& t1) const {
    if (inWorldCount == 0) return false;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    Vec3 pad(margin + 0.1f);
    return clipToBox(origin, direction, maxDistance, fromBt(lo) - pad, fromBt(hi) + pad, t0, t1);
  }
};

// ---- Queries ----------------------------------------------------------------------------------

namespace {
// Unit direction and usable length, or false for a query that can find nothing.
bool prepareRay(Vec3& direction, float& maxDistance) {
  if (!(maxDistance > 0.0f)) return false;  // also NaN
  maxDistance = std::min(maxDistance, Physics::kMaxQueryDistance);
  float length = math::magnitude(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  direction /= length;
  return true;
}
}  // namespace

Physics::Physics(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {
  impl_->owner = &world;
  impl_->reserveColliders(world.limits().colliders);
  world.addSystem(*this);
}

Physics::~Physics() { world_->removeSystem(*this); }

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                      bool includeTriggers) {
  ProbeScope probe(world_->probes(), ProbeSection::PhysicsQuery);
  if (!prepareRay(direction, maxDistance)) return false;
  impl_->sync();
  float t0, t1;
  if (!impl_->clip(origin, direction, maxDistance, 0.0f, t0, t1)) return false;
  Vec3 from = origin + direction * t0, to = origin + direction * t1;
  ClosestRay callback(toBt(from), toBt(to), {mask, includeTriggers});
  callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(callback.from, callback.to, callback);
  if (!callback.hasHit()) return false;
  float distance = t0 + callback.m_closestHitFraction * (t1 - t0);
  hit = impl_->toHit(callback.m_collisionObject, callback.normal, callback.spot,
                     origin + direction * distance, distance);
  probe.addItems(1);
  return true;
}

int Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                        std::vector<RaycastHit>& hits, bool includeTriggers) {
  ProbeScope probe(world_->probes(), ProbeSection::PhysicsQuery);
  hits.clear();
  if (!prepareRay(direction, maxDistance)) return 0;
  impl_->sync();
  float t0, t1;
  if (!impl_->clip(origin, direction, maxDistance, 0.0f, t0, t1)) return 0;
  Vec3 from = origin + direction * t0, to = origin + direction * t1;
  std::vector<RawHit>& raw = impl_->rawHits;
  raw.clear();
  AllRays callback(toBt(from), toBt(to), {mask, includeTriggers}, raw);
  callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(callback.from, callback.to, callback);
  // Bullet reports in traversal order; a mesh may report several triangles.
  std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
  std::uint32_t mark = ++impl_->queryMark;
  if (mark == 0) {  // wrapped: clear the old marks
    for (auto& body : impl_->bodies) body->queryMark = 0;
    mark = impl_->queryMark = 1;
  }
  for (const RawHit& r : raw) {
    PhysicsBody* body = bodyOf(r.object);
    if (body->queryMark == mark) continue;
    body->queryMark = mark;
    float distance = t0 + r.fraction * (t1 - t0);
    hits.push_back(impl_->toHit(r.object, r.normal, r.spot, origin + direction * distance, distance));
  }
  probe.addItems(hits.size());
  return static_cast<int>(hits.size());
}

bool Physics::linecast(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit, bool includeTriggers) {
  return raycast(from, to - from, math::distance(from, to), mask, hit, includeTriggers);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                         RaycastHit& hit, bool includeTriggers) {
  if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
  ProbeScope probe(world_->probes(), ProbeSection::PhysicsQuery);
  if (!prepareRay(direction, maxDistance)) return false;
  impl_->sync();
  float t0, t1;
  if (!impl_->clip(origin, direction, maxDistance, radius, t0, t1)) return false;
  if (!(t1 > t0)) return false;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin + direction * t0));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + direction * t1));
  MeshSweep meshes = impl_->meshSweep();
  meshes.prepare(&sphere, from, to, btVector3(0, 0, 0), sphere.getRadius());
  ClosestSweep callback({mask, includeTriggers}, {}, &meshes);
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hitObject) return false;
  float distance = t0 + callback.m_closestHitFraction * (t1 - t0);
  hit = impl_->toHit(callback.hitObject, callback.normal, callback.spot, fromBt(callback.point), distance);
  probe.addItems(1);
  return true;
}

bool Physics::sweepCollider(const Collider& self, Vec3 from, Vec3 motion, LayerMask mask, RaycastHit& hit) {
  PhysicsBody* body = self.body_;
  float length = math::magnitude(motion);
  if (!body || !body->inWorld || !(length > 1e-7f)) return false;
  auto* shape = static_cast<const btConvexShape*>(body->bullet->getCollisionShape());
  const btMatrix3x3& basis = body->bullet->getWorldTransform().getBasis();
  btTransform start(basis, toBt(from)), end(basis, toBt(from + motion));
  MeshSweep meshes = impl_->meshSweep();
  ClosestSweep callback({mask, false}, {body->bullet.get(), &self.ignored_},
                        meshes.prepareCollider(shape, start, end) ? &meshes : nullptr);
  impl_->world.convexSweepTest(shape, start, end, callback);
  if (!callback.hitObject) return false;
  hit = impl_->toHit(callback.hitObject, callback.normal, callback.spot, fromBt(callback.point),
                     callback.m_closestHitFraction * length);
  return true;
}

bool Physics::rayFor(const Collider& self, Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit) {
  PhysicsBody* body = self.body_;
  float length = math::distance(from, to);
  if (!body || !(length > 1e-7f)) return false;
  ClosestRay callback(toBt(from), toBt(to), {mask, false}, {body->bullet.get(), &self.ignored_});
  callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(callback.from, callback.to, callback);
  if (!callback.hasHit()) return false;
  float distance = callback.m_closestHitFraction * length;
  hit = impl_->toHit(callback.m_collisionObject, callback.normal, callback.spot,
                     from + (to - from) * callback.m_closestHitFraction, distance);
  return true;
}

// ---- Pairs ------------------------------------------------------------------------------------

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  ENGINE_ASSERT(&a != &b, "ignoreCollision() needs two different colliders");
  bool now = isIgnoringCollision(a, b);
  if (ignore == now) return;
  if (ignore) {
    a.ignored_.push_back(&b);
    b.ignored_.push_back(&a);
  } else {
    std::erase(a.ignored_, &b);
    std::erase(b.ignored_, &a);
  }
}

bool Physics::isIgnoringCollision(const Collider& a, const Collider& b) const {
  return std::find(a.ignored_.begin(), a.ignored_.end(), &b) != a.ignored_.end();
}

// ---- Registration -----------------------------------------------------------------------------

void Physics::add(Collider& collider) {
  ENGINE_ASSERT(!collider.body_, "a collider was registered twice");
  world_->noteFull(Capacity::Colliders, impl_->bodies.size(), world_->limits().colliders);
  auto body = std::make_unique<PhysicsBody>();
  body->collider = &collider;
  body->object = &collider.gameObject();
  body->transform = &collider.transform();
  body->sequence = impl_->nextSequence++;
  collider.body_ = body.get();
  collider.physics_ = this;
  impl_->insert(*body);
  Impl::Slot slot{};
  Impl::SlotChain chain{};
  slot.transform = body->transform;
  chain.body = body.get();
  Impl::record(slot, chain);
  body->slot = static_cast<std::uint32_t>(impl_->slots.size());
  impl_->slots.push_back(slot);
  impl_->chains.push_back(chain);
  world_->watchTransform(collider.transform());
  const Impl::ByTransform entry{body->transform, body.get()};
  impl_->byTransform.insert(std::upper_bound(impl_->byTransform.begin(), impl_->byTransform.end(), entry),
                            entry);
  impl_->bodies.push_back(std::move(body));
}

void Physics::rebuild(Collider& collider) {
  if (collider.body_) impl_->rebuild(*collider.body_);
}

void Physics::remove(Collider& collider) {
  PhysicsBody* body = collider.body_;
  if (!body) return;
  std::uint64_t sequence = body->sequence;
  impl_->withdraw(*body);
  const Impl::ByTransform entry{body->transform, body};
  auto at = std::lower_bound(impl_->byTransform.begin(), impl_->byTransform.end(), entry);
  ENGINE_ASSERT(at != impl_->byTransform.end() && at->body == body, "a registered collider is not indexed");
  impl_->byTransform.erase(at);
  world_->unwatchTransform(collider.transform());
  const auto slot = static_cast<std::ptrdiff_t>(body->slot);
  impl_->slots.erase(impl_->slots.begin() + slot);
  impl_->chains.erase(impl_->chains.begin() + slot);
  for (std::size_t i = body->slot; i < impl_->chains.size(); ++i)
    impl_->chains[i].body->slot = static_cast<std::uint32_t>(i);
  collider.body_ = nullptr;
  collider.physics_ = nullptr;
  std::erase_if(impl_->bodies, [body](const std::unique_ptr<PhysicsBody>& b) { return b.get() == body; });

  // Its contacts end now, while it still exists.
  std::vector<Impl::Contact> ended;
  std::erase_if(impl_->contacts, [&](const Impl::Contact& c) {
    if (c.first != sequence && c.second != sequence) return false;
    ended.push_back(c);
    return true;
  });
  for (const Impl::Contact& c : ended) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) continue;
    Collider* first = (b->isTrigger() && !a->isTrigger()) ? b : a;
    Collider* second = first == a ? b : a;
    deliver(*first, *second, false);
  }
}

// ---- Trigger contacts -------------------------------------------------------------------------

void Physics::deliver(Collider& first, Collider& second, bool enter) {
  auto tell = [enter](GameObject& object, Collider& other) {
    if (dying(object)) return;
    // Index loop, re-reading the list: a hook may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
      Component& component = *object.components()[i];
      if (!component.isActiveAndEnabled()) continue;
      if (enter) {
        Collider::sendTriggerEnter(component, other);
      } else {
        Collider::sendTriggerExit(component, other);
      }
    }
  };
  tell(ownerOf(first), second);
  tell(ownerOf(second), first);
}

void Physics::deliverTriggerEvents() {
  Impl& m = *impl_;
  m.sync();
  if (m.triggersInWorld == 0 && m.contacts.empty()) return;
  m.world.computeOverlappingPairs();

  m.fresh.clear();
  for (const auto& owned : m.bodies) {
    PhysicsBody& trigger = *owned;
    if (!trigger.trigger || !trigger.inWorld) continue;
    auto& ghost = static_cast<btGhostObject&>(*trigger.bullet);
    for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
      PhysicsBody* other = bodyOf(ghost.getOverlappingObject(i));
      if (!other || other == &trigger || !other->inWorld) continue;
      if (other->trigger && other->sequence < trigger.sequence) continue;  // found from its side
      if (other->object == trigger.object) continue;
      if (!layersMeet(trigger, *other)) continue;
      if (!m.touching(trigger, *other)) continue;
      PhysicsBody* a = trigger.sequence < other->sequence ? &trigger : other;
      PhysicsBody* b = a == &trigger ? other : &trigger;
      m.fresh.push_back({a->sequence, b->sequence, a->collider, b->collider});
    }
  }
  std::sort(m.fresh.begin(), m.fresh.end());

  m.exits.clear();
  m.enters.clear();
  std::set_difference(m.contacts.begin(), m.contacts.end(), m.fresh.begin(), m.fresh.end(),
                      std::back_inserter(m.exits));
  std::set_difference(m.fresh.begin(), m.fresh.end(), m.contacts.begin(), m.contacts.end(),
                      std::back_inserter(m.enters));
  if (m.exits.empty() && m.enters.empty()) return;

  // Deliver one by one against the live state: a hook may disable or destroy colliders, which
  // ends their contacts at once (remove()), so each event is checked just before it is told.
  std::vector<Impl::Contact> exits = std::move(m.exits), enters = std::move(m.enters);
  for (const Impl::Contact& c : exits) {
    auto it = std::lower_bound(m.contacts.begin(), m.contacts.end(), c);
    if (it == m.contacts.end() || !it->samePair(c)) continue;
    m.contacts.erase(it);
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) continue;
    Collider* first = (b->isTrigger() && !a->isTrigger()) ? b : a;
    deliver(*first, first == a ? *b : *a, false);
  }
  for (const Impl::Contact& c : enters) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b || !a->body_ || !b->body_ || a->body_->sequence != c.first || b->body_->sequence != c.second)
      continue;
    auto it = std::lower_bound(m.contacts.begin(), m.contacts.end(), c);
    if (it != m.contacts.end() && it->samePair(c)) continue;
    m.contacts.insert(it, c);
    Collider* first = (b->isTrigger() && !a->isTrigger()) ? b : a;
    deliver(*first, first == a ? *b : *a, true);
  }
  m.exits = std::move(exits);
  m.enters = std::move(enters);
}

void Physics::afterLateUpdate() { impl_->sync(); }

// ---- Navigation and state ---------------------------------------------------------------------

void Physics::collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                                    std::vector<unsigned char>& areas) {
  impl_->sync();
  for (const auto& owned : impl_->bodies) {
    PhysicsBody& body = *owned;
    const Collider& c = *body.collider;
    if (!body.inWorld || body.trigger || !(c.walkable || c.obstacle) || c.isKinematic()) continue;
    unsigned char area = c.obstacle ? kNavAreaObstacle : kNavAreaWalkable;
    // A height field's body stands at the field's middle; its mesh is placed from the centre, as
    // the shape would be without the field.
    const btTransform pose =
        body.grid ? Impl::poseOf(body, Vec3(0.0f)).transform : body.bullet->getWorldTransform();
    int base = static_cast<int>(vertices.size());
    if (c.kind() == Collider::Kind::Box) {
      // Corner i has bit 0 set for +X, bit 1 for +Y, bit 2 for +Z.
      for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1) ? body.halfExtents.x : -body.halfExtents.x,
                   (i & 2) ? body.halfExtents.y : -body.halfExtents.y,
                   (i & 4) ? body.halfExtents.z : -body.halfExtents.z);
        vertices.push_back(fromBt(pose * toBt(local)));
      }
      static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
      Vec3 centre = fromBt(pose.getOrigin());
      for (const auto& q : kFaces) {
        Vec3 a = vertices[static_cast<std::size_t>(base + q[0])];
        Vec3 b = vertices[static_cast<std::size_t>(base + q[1])];
        Vec3 d = vertices[static_cast<std::size_t>(base + q[2])];
        Vec3 faceCentre = (a + d) * 0.5f;
        bool outwards = math::dot(math::cross(b - a, d - a), faceCentre - centre) >= 0.0f;
        int t[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        if (!outwards) {
          std::swap(t[1], t[2]);
          std::swap(t[4], t[5]);
        }
        for (int k : t) triangles.push_back(base + k);
        areas.push_back(area);
        areas.push_back(area);
      }
    } else if (c.kind() == Collider::Kind::Mesh) {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      btVector3 scaling = toBt(body.builtScale);
      for (Vec3 v : mesh.vertices()) vertices.push_back(fromBt(pose * (toBt(v) * scaling)));
      for (int index : mesh.indices()) triangles.push_back(base + index);
      areas.insert(areas.end(), static_cast<std::size_t>(mesh.triangleCount()), area);
    }
  }
}

void Physics::syncTransforms() { impl_->sync(); }

std::size_t Physics::colliderCount() const { return impl_->bodies.size(); }

void Physics::getColliders(std::vector<Collider*>& out) const {
  for (const auto& body : impl_->bodies) out.push_back(body->collider);
}

std::uint64_t Physics::reposeCount() const { return impl_->reposes; }

std::uint64_t Physics::dirtyCheckCount() const { return impl_->dirtyChecks; }

void Physics::setSweepCulling(bool on) { impl_->sweepCulling = on; }

std::uint64_t Physics::sweptTriangleCount() const { return impl_->trianglesCast; }

std::uint64_t Physics::culledTriangleCount() const { return impl_->trianglesCulled; }

}  // namespace engine
