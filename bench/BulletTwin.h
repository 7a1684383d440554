#pragma once

// A bare Bullet collision world that makes every call our physics makes, right after ours: the
// same objects (twins sharing our shapes, ghosts for our triggers, the same groups and masks),
// the same broadphase (Bullet's dynamic trees with our staging, which keeps objects that have
// moved among the moving ones, and our pair-search settings), the same re-poses, pair searches, contact
// tests, rays and sweeps, each with our own filter's answers. The benchmark links with -Wl,--wrap on those
// btCollisionWorld calls, so each of ours reaches the twin while it is active. The twin times its own share
// (time-stamp counter) and counts its allocations, so that both can be taken out of our frame; it also checks
// that every ray and sweep finds the same as ours.
#include <btBulletCollisionCommon.h>

class btGhostPairCallback;

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class BulletTwin {
 public:
  // Where in the frame a call was made, set by the benchmark around our physics' frame steps.
  enum class Phase : int { Queries, TriggerStep, LateStep, Count };

  struct Totals {
    std::uint64_t ticks[static_cast<int>(Phase::Count)] = {};  // time-stamp counter, by phase
    std::uint64_t queryTicks = 0;  // of them, the rays' and sweeps' own (not their re-poses)
    std::uint64_t allocations = 0;
    std::uint64_t reposes = 0, rays = 0, sweeps = 0, pairSearches = 0, contactTests = 0, changes = 0;
  };

  BulletTwin();
  ~BulletTwin();
  BulletTwin(const BulletTwin&) = delete;
  BulletTwin& operator=(const BulletTwin&) = delete;

  // The twin that the wrapped calls feed, if any (one at a time).
  static BulletTwin* active();
  void activate();
  void deactivate();

  void setPhase(Phase phase) { phase_ = phase; }
  const Totals& totals() const { return totals_; }
  void resetTotals() { totals_ = {}; }
  // Seconds per time-stamp tick, measured against the steady clock since activate().
  double secondsPerTick() const;
  double seconds(Phase phase) const {
    return static_cast<double>(totals_.ticks[static_cast<int>(phase)]) * secondsPerTick();
  }
  double seconds() const;
  double querySeconds() const { return static_cast<double>(totals_.queryTicks) * secondsPerTick(); }
  // Rays and sweeps whose result differed from ours, and the first of them.
  std::uint64_t mismatches() const { return mismatches_; }
  const std::string& firstMismatch() const { return firstMismatch_; }

  // The mirrored calls, each right after ours (`ours` is our world).
  void added(const btCollisionWorld& ours, btCollisionObject* object, int group, int mask);
  void removing(btCollisionObject* object);
  void reposed(btCollisionObject* object);
  void pairsSearched();
  void contactTested(btCollisionObject* a, btCollisionObject* b,
                     const btCollisionWorld::ContactResultCallback& ours);
  void ray(const btVector3& from, const btVector3& to, const btCollisionWorld::RayResultCallback& ours);
  void sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
             const btCollisionWorld::ConvexResultCallback& ours, btScalar allowedPenetration);

  const btCollisionWorld* world() const { return world_.get(); }

 private:
  struct Filter;
  btCollisionObject* twinOf(const btCollisionObject* ours) const;
  void mismatch(const std::string& what);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btGhostPairCallback> ghostPairs_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<std::unique_ptr<btCollisionObject>> twins_;  // by our object's user index 2, minus 1
  std::vector<int> freeSlots_;
  const btOverlapFilterCallback* ourFilter_ = nullptr;
  bool meshes_ = false;  // our sweep filter runs its own mesh sweeps; with meshes it cannot be shared
  Phase phase_ = Phase::Queries;
  Totals totals_;
  std::uint64_t startTicks_ = 0;
  double startSeconds_ = 0.0;
  std::uint64_t mismatches_ = 0;
  std::string firstMismatch_;
};

}  // namespace bench
