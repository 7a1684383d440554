/*
 * Repeats our physics' Bullet calls on a second collision world and records what they cost and
 * whether rays and sweeps agree. The linker sends each wrapped call to a __wrap_ function at the
 * end, which runs Bullet's own code on our world and passes the same arguments to the active twin.
 * The twin goes through the __real_ names, so its direct calls are not mirrored again. User index
 * 2 leads from our object to its twin's slot, and the twin's user pointer leads back, which lets
 * our filters judge twins by their originals.
 */
#include "bench/BulletTwin.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <x86intrin.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "physics/SteadyBroadphase.h"
#include "tests/support/AllocationCounter.h"

// Bullet's own entry points behind the wrapped calls (-Wl,--wrap in bench/CMakeLists.txt).
#define HUNT_RAY _ZNK16btCollisionWorld7rayTestERK9btVector3S2_RNS_17RayResultCallbackE
#define HUNT_SWEEP \
  _ZNK16btCollisionWorld15convexSweepTestEPK13btConvexShapeRK11btTransformS5_RNS_20ConvexResultCallbackEf
#define HUNT_AABB _ZN16btCollisionWorld16updateSingleAabbEP17btCollisionObject
#define HUNT_PAIRS _ZN16btCollisionWorld23computeOverlappingPairsEv
#define HUNT_ADD _ZN16btCollisionWorld18addCollisionObjectEP17btCollisionObjectii
#define HUNT_REMOVE _ZN16btCollisionWorld21removeCollisionObjectEP17btCollisionObject
#define HUNT_CONTACT \
  _ZN16btCollisionWorld15contactPairTestEP17btCollisionObjectS1_RNS_21ContactResultCallbackE
// The extra step lets HUNT_RAY and the others expand before ## pastes them. Pasting directly in
// HUNT_REAL would give __real_HUNT_RAY, a symbol the linker does not know.
#define HUNT_JOIN2(a, b) a##b
#define HUNT_JOIN(a, b) HUNT_JOIN2(a, b)
#define HUNT_REAL(name) HUNT_JOIN(__real_, name)
#define HUNT_WRAP(name) HUNT_JOIN(__wrap_, name)

extern "C" {
// Bullet's member functions are declared here as plain functions whose first parameter stands for
// `this`, which relies on the platform passing both the same way. extern "C" keeps the already
// mangled names from being mangled again, so parameters must be kept in step with Bullet's by
// hand.
void HUNT_REAL(HUNT_RAY)(const btCollisionWorld*, const btVector3&, const btVector3&,
                         btCollisionWorld::RayResultCallback&);
void HUNT_REAL(HUNT_SWEEP)(const btCollisionWorld*, const btConvexShape*, const btTransform&,
                           const btTransform&, btCollisionWorld::ConvexResultCallback&, btScalar);
void HUNT_REAL(HUNT_AABB)(btCollisionWorld*, btCollisionObject*);
void HUNT_REAL(HUNT_PAIRS)(btCollisionWorld*);
void HUNT_REAL(HUNT_ADD)(btCollisionWorld*, btCollisionObject*, int, int);
void HUNT_REAL(HUNT_REMOVE)(btCollisionWorld*, btCollisionObject*);
void HUNT_REAL(HUNT_CONTACT)(btCollisionWorld*, btCollisionObject*, btCollisionObject*,
                             btCollisionWorld::ContactResultCallback&);
}

namespace bench {

namespace {

// Not owned. The wrappers read it on every call, and null means that nothing is mirrored.
BulletTwin* g_active = nullptr;

// A difference in fraction of the query's length, not in distance: on a ray 100 units long it
// allows 0.001 units.
constexpr btScalar kFractionTolerance = 1e-5f;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times one mirrored call and counts its allocations, into the totals of the current phase.
class Share {
 public:
  // The members initialise in the order they are declared, so the tick counter is read last and
  // the allocation count's own cost stays out of the time.
  Share(BulletTwin::Totals& totals, BulletTwin::Phase phase, bool query = false)
      : totals_(totals),
        phase_(phase),
        query_(query),
        allocations_(engine::test::heapAllocationCount()),
        start_(__rdtsc()) {}
  ~Share() {
    // Read first, before any bookkeeping adds to the time. Because this runs in the destructor,
    // early returns in the mirrored calls are counted too.
    const std::uint64_t ticks = __rdtsc() - start_;
    totals_.ticks[static_cast<int>(phase_)] += ticks;
    if (query_) totals_.queryTicks += ticks;
    totals_.allocations += engine::test::heapAllocationCount() - allocations_;
  }
  Share(const Share&) = delete;
  Share& operator=(const Share&) = delete;

 private:
  BulletTwin::Totals& totals_;
  BulletTwin::Phase phase_;
  bool query_;
  std::size_t allocations_;
  std::uint64_t start_;
};

// Valid only for objects made by added(), which sets the user pointer before the twin enters the
// world.
btCollisionObject* oursOf(const btCollisionObject* twin) {
  return static_cast<btCollisionObject*>(twin->getUserPointer());
}

// Searches compounds to any depth, so one mesh among nested children is enough. An object without
// a shape counts as no mesh.
bool isMesh(const btCollisionShape* shape) {
  if (!shape) return false;
  const int type = shape->getShapeType();
  if (type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
  if (type == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      if (isMesh(compound->getChildShape(i))) return true;
    }
  }
  return false;
}

// A ray whose objects our filter chooses: each twin is asked about as its original.
struct TwinRay final : btCollisionWorld::RayResultCallback {
  TwinRay(const btCollisionWorld::RayResultCallback& o, bool everyHit) : ours(o), all(everyHit) {
    m_collisionFilterGroup = o.m_collisionFilterGroup;
    m_collisionFilterMask = o.m_collisionFilterMask;
    m_flags = o.m_flags;
  }
  const btCollisionWorld::RayResultCallback& ours;
  bool all;
  // Our filter expects proxies from our world, so it gets the original's broadphase handle rather
  // than the twin's. The original must therefore still be in our world.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ours.needsCollision(
        oursOf(static_cast<btCollisionObject*>(proxy->m_clientObject))->getBroadphaseHandle());
  }
  // The returned fraction tells Bullet how far to keep looking. After a closest hit at 0.6, hits
  // beyond 0.6 are cut off; for an all-hits ray the fraction stays unchanged and the last object
  // reported is the one kept.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    m_collisionObject = r.m_collisionObject;
    if (all) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Works as TwinRay does, but keeps no object, since sweeps are compared by fraction alone.
struct TwinSweep final : btCollisionWorld::ConvexResultCallback {
  explicit TwinSweep(const btCollisionWorld::ConvexResultCallback& o) : ours(o) {
    m_collisionFilterGroup = o.m_collisionFilterGroup;
    m_collisionFilterMask = o.m_collisionFilterMask;
  }
  const btCollisionWorld::ConvexResultCallback& ours;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ours.needsCollision(
        oursOf(static_cast<btCollisionObject*>(proxy->m_clientObject))->getBroadphaseHandle());
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    // A farther hit must not lengthen the sweep again: after 0.4, a report of 0.7 leaves 0.4 in
    // place.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct TwinTouch final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0;
  }
};

}  // namespace

// Our pair filter, asked about the twins' originals.
struct BulletTwin::Filter final : btOverlapFilterCallback {
  // Null until added() finds the filter of our world.
  const btOverlapFilterCallback* ours = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    btCollisionObject* a = oursOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    btCollisionObject* b = oursOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // Without our filter both sides must accept each other. Group 1 with mask 2 pairs with group 2
    // with mask 3, but not with group 2 with mask 2, because 1 & 2 is 0.
    if (ours) return ours->needBroadphaseCollision(a->getBroadphaseHandle(), b->getBroadphaseHandle());
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
};

// Each part keeps raw pointers to earlier ones, so the declaration order in the class matters: the
// world is built after its dispatcher and broadphase and destroyed before them.
BulletTwin::BulletTwin()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<engine::SteadyBroadphase>()),
      ghostPairs_(std::make_unique<btGhostPairCallback>()),
      filter_(std::make_unique<Filter>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())) {
  // Bullet's ghost objects learn of their overlaps through this callback; without it the twins of
  // our triggers would keep empty overlap lists.
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

BulletTwin::~BulletTwin() {
  deactivate();
  // The twins are declared after the world and so are destroyed before it. Taking them out here
  // keeps the world from holding pointers to freed objects.
  for (auto& twin : twins_) {
    if (twin) HUNT_REAL(HUNT_REMOVE)(world_.get(), twin.get());
  }
}

BulletTwin* BulletTwin::active() { return g_active; }

// Takes over from any other active twin and restarts the interval over which secondsPerTick()
// measures.
void BulletTwin::activate() {
  g_active = this;
  startTicks_ = __rdtsc();
  startSeconds_ = steadySeconds();
}

// Leaves another twin alone if that one has become active since.
void BulletTwin::deactivate() {
  if (g_active == this) g_active = nullptr;
}

// Compares both clocks over the whole time since activate(): 3,000,000,000 ticks in one second
// give about 3.3e-10 seconds per tick. Returns 0 if no tick has passed.
double BulletTwin::secondsPerTick() const {
  const std::uint64_t ticks = __rdtsc() - startTicks_;
  return ticks ? (steadySeconds() - startSeconds_) / static_cast<double>(ticks) : 0.0;
}

// Query ticks are already part of their phase's ticks, so adding them here would count them twice.
double BulletTwin::seconds() const {
  double sum = 0.0;
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p) sum += seconds(static_cast<Phase>(p));
  return sum;
}

// The index is stored as slot + 1, so 0 or less means no twin. An emptied slot also gives null.
btCollisionObject* BulletTwin::twinOf(const btCollisionObject* ours) const {
  const int slot = ours->getUserIndex2() - 1;
  return slot >= 0 && slot < static_cast<int>(twins_.size()) ? twins_[static_cast<std::size_t>(slot)].get()
                                                             : nullptr;
}

void BulletTwin::mismatch(const std::string& what) {
  if (mismatches_++ == 0) firstMismatch_ = what;
}

// Called once our own add is done, because the pair filter needs the original's broadphase handle
// while the twin is being added.
void BulletTwin::added(const btCollisionWorld& ours, btCollisionObject* object, int group, int mask) {
  Share share(totals_, phase_);
  ++totals_.changes;
  // The constructor never sees our world, so the filter is picked up here, and looked for again on
  // each add until one is found.
  if (!ourFilter_) {
    btBroadphaseInterface* broadphase = const_cast<btCollisionWorld&>(ours).getBroadphase();
    ourFilter_ = broadphase->getOverlappingPairCache()->getOverlapFilterCallback();
    filter_->ours = ourFilter_;
    // The same pair-search settings as ours.
    if (auto* dbvt = dynamic_cast<btDbvtBroadphase*>(broadphase)) {
      broadphase_->m_deferedcollide = dbvt->m_deferedcollide;
      broadphase_->m_dupdates = dbvt->m_dupdates;
      broadphase_->m_fupdates = dbvt->m_fupdates;
      broadphase_->m_cupdates = dbvt->m_cupdates;
      broadphase_->m_prediction = dbvt->m_prediction;
    }
  }
  // Stays set once a mesh has been added, even after that object is removed.
  meshes_ = meshes_ || isMesh(object->getCollisionShape());
  std::unique_ptr<btCollisionObject> twin;
  // The pair-caching ghost derives from the plain one and upcast() accepts both, so the more
  // specific type has to be tested first.
  if (dynamic_cast<btPairCachingGhostObject*>(object)) {
    twin = std::make_unique<btPairCachingGhostObject>();
  } else if (btGhostObject::upcast(object)) {
    twin = std::make_unique<btGhostObject>();
  } else {
    twin = std::make_unique<btCollisionObject>();
  }
  // Everything is set before the add below, during which Bullet computes the bounds from shape and
  // pose and may ask the filter, which follows this pointer. The shape is shared, not copied, so
  // it must outlive the twin's stay in the world.
  twin->setUserPointer(object);
  twin->setCollisionShape(object->getCollisionShape());
  twin->setWorldTransform(object->getWorldTransform());
  twin->setCollisionFlags(object->getCollisionFlags());
  if (engine::SteadyBroadphase::isMoving(*object)) engine::SteadyBroadphase::markMoving(*twin);
  int slot;
  // Freed slots are used again, so indices held by other objects never shift. If slot 3 is free,
  // the new twin takes it and our object gets index 4.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    twins_[static_cast<std::size_t>(slot)] = std::move(twin);
  } else {
    slot = static_cast<int>(twins_.size());
    twins_.push_back(std::move(twin));
  }
  object->setUserIndex2(slot + 1);
  HUNT_REAL(HUNT_ADD)(world_.get(), twins_[static_cast<std::size_t>(slot)].get(), group, mask);
}

void BulletTwin::removing(btCollisionObject* object) {
  Share share(totals_, phase_);
  ++totals_.changes;
  const int slot = object->getUserIndex2() - 1;
  // An object added while no twin was active has no slot and is passed over, though the change is
  // still counted.
  if (slot < 0 || slot >= static_cast<int>(twins_.size()) || !twins_[static_cast<std::size_t>(slot)]) return;
  HUNT_REAL(HUNT_REMOVE)(world_.get(), twins_[static_cast<std::size_t>(slot)].get());
  twins_[static_cast<std::size_t>(slot)].reset();
  freeSlots_.push_back(slot);
  // Back to no twin, so a second removal stops at the check above and cannot free the slot twice.
  object->setUserIndex2(0);
}

void BulletTwin::reposed(btCollisionObject* object) {
  Share share(totals_, phase_);
  ++totals_.reposes;
  btCollisionObject* twin = twinOf(object);
  if (!twin) return;
  // The pose goes first, since the bounds update below is computed from it.
  twin->setWorldTransform(object->getWorldTransform());
  engine::SteadyBroadphase::markMoving(*twin);
  HUNT_REAL(HUNT_AABB)(world_.get(), twin);
}

void BulletTwin::pairsSearched() {
  Share share(totals_, phase_);
  ++totals_.pairSearches;
  HUNT_REAL(HUNT_PAIRS)(world_.get());
}

void BulletTwin::contactTested(btCollisionObject* a, btCollisionObject* b,
                               const btCollisionWorld::ContactResultCallback& ours) {
  Share share(totals_, phase_);
  ++totals_.contactTests;
  btCollisionObject* ta = twinOf(a);
  btCollisionObject* tb = twinOf(b);
  // Both objects need a twin; otherwise the test is counted but not run.
  if (!ta || !tb) return;
  TwinTouch touch;
  touch.m_collisionFilterGroup = ours.m_collisionFilterGroup;
  touch.m_collisionFilterMask = ours.m_collisionFilterMask;
  HUNT_REAL(HUNT_CONTACT)(world_.get(), ta, tb, touch);
}

void BulletTwin::ray(const btVector3& from, const btVector3& to,
                     const btCollisionWorld::RayResultCallback& ours) {
  // Our all-hits query keeps its fraction at 1 and goes on past every hit; the closest-hit one
  // narrows the ray as Bullet's own does.
  static const std::type_info* everyHitType = nullptr;
  // typeid gives the callback's actual type. Its name is searched only until the first match; from
  // then on types are compared directly. Renaming our all-hits callback so that it lacks "AllRays"
  // would have its rays judged as closest-hit ones.
  if (!everyHitType && std::strstr(typeid(ours).name(), "AllRays")) everyHitType = &typeid(ours);
  const bool all = everyHitType && typeid(ours) == *everyHitType;
  TwinRay twin(ours, all);
  {
    // The scope closes before the comparison, so building a mismatch message adds nothing to the
    // twin's time or allocations.
    Share share(totals_, phase_, true);
    ++totals_.rays;
    HUNT_REAL(HUNT_RAY)(world_.get(), from, to, twin);
  }
  const btCollisionObject* found = twin.m_collisionObject ? oursOf(twin.m_collisionObject) : nullptr;
  // Two misses agree, both objects being null. For closest-hit rays the fraction must match as
  // well: 0.50000 against 0.50002 is a mismatch. All-hits rays are compared by object only.
  if (found != ours.m_collisionObject ||
      (!all && std::abs(twin.m_closestHitFraction - ours.m_closestHitFraction) > kFractionTolerance)) {
    mismatch(
        "a ray found " + std::string(found ? "an object" : "nothing") + " at fraction " +
        std::to_string(twin.m_closestHitFraction) + " where ours found " +
        (ours.m_collisionObject ? (found ? "another or the same" : "an object") : std::string("nothing")) +
        " at " + std::to_string(ours.m_closestHitFraction));
  }
}

void BulletTwin::sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                       const btCollisionWorld::ConvexResultCallback& ours, btScalar allowedPenetration) {
  // With meshes each sweep counts as a mismatch and is neither run nor timed, so the sweep totals
  // leave it out.
  if (meshes_) {
    mismatch("the level has mesh colliders, whose sweeps our filter runs itself: the twin cannot share it");
    return;
  }
  TwinSweep twin(ours);
  {
    Share share(totals_, phase_, true);
    ++totals_.sweeps;
    HUNT_REAL(HUNT_SWEEP)(world_.get(), shape, from, to, twin, allowedPenetration);
  }
  // Two different objects reached at the same fraction count as agreement.
  if (std::abs(twin.m_closestHitFraction - ours.m_closestHitFraction) > kFractionTolerance) {
    mismatch("a sweep stopped at fraction " + std::to_string(twin.m_closestHitFraction) +
             " where ours stopped at " + std::to_string(ours.m_closestHitFraction));
  }
}

}  // namespace bench

// The wrapped calls: Bullet's own, then the twin's (never for the twin's own world).
extern "C" {
// Our call runs first, so the callback already holds our final result when the twin compares
// against it.
void HUNT_WRAP(HUNT_RAY)(const btCollisionWorld* self, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& callback) {
  HUNT_REAL(HUNT_RAY)(self, from, to, callback);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->ray(from, to, callback);
}
void HUNT_WRAP(HUNT_SWEEP)(const btCollisionWorld* self, const btConvexShape* shape, const btTransform& from,
                           const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
                           btScalar penetration) {
  HUNT_REAL(HUNT_SWEEP)(self, shape, from, to, callback, penetration);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self) {
    twin->sweep(shape, from, to, callback, penetration);
  }
}
void HUNT_WRAP(HUNT_AABB)(btCollisionWorld* self, btCollisionObject* object) {
  HUNT_REAL(HUNT_AABB)(self, object);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->reposed(object);
}
void HUNT_WRAP(HUNT_PAIRS)(btCollisionWorld* self) {
  HUNT_REAL(HUNT_PAIRS)(self);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->pairsSearched();
}
void HUNT_WRAP(HUNT_ADD)(btCollisionWorld* self, btCollisionObject* object, int group, int mask) {
  HUNT_REAL(HUNT_ADD)(self, object, group, mask);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->added(*self, object, group, mask);
}
// The twin leaves first, while our object still has the broadphase handle that the filters read;
// Bullet's removal clears it.
void HUNT_WRAP(HUNT_REMOVE)(btCollisionWorld* self, btCollisionObject* object) {
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->removing(object);
  HUNT_REAL(HUNT_REMOVE)(self, object);
}
void HUNT_WRAP(HUNT_CONTACT)(btCollisionWorld* self, btCollisionObject* a, btCollisionObject* b,
                             btCollisionWorld::ContactResultCallback& callback) {
  HUNT_REAL(HUNT_CONTACT)(self, a, b, callback);
  if (bench::BulletTwin* twin = bench::BulletTwin::active(); twin && twin->world() != self)
    twin->contactTested(a, b, callback);
}
}
