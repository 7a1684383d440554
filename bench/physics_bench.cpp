// Physics queries, ours against a bare btCollisionWorld holding the same boxes: an all-hits ray
// through 200 of them, a short ray that misses inside the world's bounds (so that Bullet's tree
// is walked on both sides), the same after one collider moved; and the dirty check alone. Each
// comparison checks first that both sides find the same colliders at the same distances (within
// Bullet's precision), then times them in turn, A B A B, on one core; figures are the median of the rounds
// with min and max, and the machine's load.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/SideBySide.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"

namespace {
using namespace engine;

constexpr float kRayLength = 500.0f;

// n unit boxes along +Z, 2 m apart, wandering a little in x and y, so that rays along the line
// cross many of them.
std::vector<Vec3> boxPositions(int n) {
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i) {
    float x = static_cast<float>((i * 37) % 11 - 5) * 0.12f;
    float y = static_cast<float>((i * 53) % 7 - 3) * 0.12f;
    out.push_back({x, y, 2.0f + 2.0f * static_cast<float>(i)});
  }
  return out;
}

struct Ray {
  Vec3 origin, direction;
};

// 64 rays from just before the line, along it with small deviations.
std::vector<Ray> rays() {
  std::vector<Ray> out;
  for (int i = 0; i < 64; ++i) {
    float dx = static_cast<float>(i % 8 - 4) * 0.0004f;
    float dy = static_cast<float>(i / 8 - 4) * 0.0004f;
    out.push_back({{static_cast<float>(i % 3 - 1) * 0.2f, static_cast<float>(i % 5 - 2) * 0.1f, 0.0f},
                   math::normalized({dx, dy, 1.0f})});
  }
  return out;
}

struct OurWorld {
  World world;
  Physics& physics = world.service<Physics>();
  std::vector<Collider*> boxes;  // in the order of boxPositions
  explicit OurWorld(int n, bool children = false) {
    GameObject* parent = nullptr;
    for (Vec3 p : boxPositions(n)) {
      if (children) {
        parent = &world.createObject("holder");
        parent->transform().setPosition(p);
        GameObject& o = world.createObject("box", &parent->transform());
        o.addComponent<BoxCollider>();
      } else {
        GameObject& o = world.createObject("box");
        o.transform().setPosition(p);
        o.addComponent<BoxCollider>();
      }
    }
    world.runFrame();
    physics.getColliders(boxes);
  }
  int indexOf(const Collider* c) const {
    auto it = std::find(boxes.begin(), boxes.end(), c);
    return it == boxes.end() ? -1 : static_cast<int>(it - boxes.begin());
  }
};

struct RawWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  explicit RawWorld(int n) {
    for (Vec3 p : boxPositions(n)) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&shape);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
  }
  ~RawWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  int indexOf(const btCollisionObject* c) const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i].get() == c) return static_cast<int>(i);
    }
    return -1;
  }
};

// Metres. Bullet places a box hit to about 1e-5 of the ray's length; ours first cuts the ray to the
// world's bounds, so its hits lie closer to the faces than the bare side's 500 m ray finds them.
constexpr float kDistanceTolerance = 1e-3f + 2e-5f * kRayLength;

struct Hit {
  int box;
  float distance;
};

std::vector<Hit> ourHits(OurWorld& ours, const Ray& r, std::vector<RaycastHit>& scratch) {
  std::vector<Hit> out;
  ours.physics.raycastAll(r.origin, r.direction, kRayLength, kAllLayers, scratch);
  for (const RaycastHit& h : scratch) out.push_back({ours.indexOf(h.collider), h.distance});
  return out;
}

std::vector<Hit> bareHits(RawWorld& raw, const Ray& r) {
  btVector3 from(r.origin.x, r.origin.y, r.origin.z);
  Vec3 end = r.origin + r.direction * kRayLength;
  btVector3 to(end.x, end.y, end.z);
  btCollisionWorld::AllHitsRayResultCallback callback(from, to);
  raw.world.rayTest(from, to, callback);
  std::vector<Hit> out;
  for (int i = 0; i < callback.m_collisionObjects.size(); ++i) {
    out.push_back({raw.indexOf(callback.m_collisionObjects[i]), callback.m_hitFractions[i] * kRayLength});
  }
  std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
  return out;
}

// Both worlds must find the same boxes at the same distances for every ray, or the comparison
// means nothing. Returns what differs, or nothing.
std::string hitsDiffer(OurWorld& ours, RawWorld& raw, const std::vector<Ray>& rs) {
  std::vector<RaycastHit> scratch;
  for (std::size_t i = 0; i < rs.size(); ++i) {
    const std::vector<Hit> a = ourHits(ours, rs[i], scratch);
    const std::vector<Hit> b = bareHits(raw, rs[i]);
    if (a.size() != b.size()) {
      return "ray " + std::to_string(i) + ": " + std::to_string(a.size()) + " hits against Bullet's " +
             std::to_string(b.size());
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (a[k].box != b[k].box || std::abs(a[k].distance - b[k].distance) > kDistanceTolerance) {
        return "ray " + std::to_string(i) + " hit " + std::to_string(k) + ": box " +
               std::to_string(a[k].box) + " at " + std::to_string(a[k].distance) +
               " m against Bullet's box " + std::to_string(b[k].box) + " at " +
               std::to_string(b[k].distance) + " m";
      }
    }
  }
  return {};
}

void BM_RaycastAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::pinToOneCore();
  OurWorld ours(n);
  RawWorld raw(n);
  const std::vector<Ray> rs = rays();
  if (std::string why = hitsDiffer(ours, raw, rs); !why.empty()) return bench::disagree(state, why);
  std::vector<RaycastHit> hits;
  std::size_t i = 0, j = 0, total = 0, calls = 0;
  bench::Rounds rounds;
  for (auto _ : state) {
    rounds = bench::interleave(
        21, 200,
        [&] {
          const Ray& r = rs[i++ % rs.size()];
          total += static_cast<std::size_t>(
              ours.physics.raycastAll(r.origin, r.direction, kRayLength, kAllLayers, hits));
          ++calls;
          benchmark::DoNotOptimize(hits.data());
        },
        [&] {
          const Ray& r = rs[j++ % rs.size()];
          btVector3 from(r.origin.x, r.origin.y, r.origin.z);
          Vec3 end = r.origin + r.direction * kRayLength;
          btVector3 to(end.x, end.y, end.z);
          btCollisionWorld::AllHitsRayResultCallback callback(from, to);
          raw.world.rayTest(from, to, callback);
          benchmark::DoNotOptimize(callback.m_hitFractions.size() ? &callback.m_hitFractions[0] : nullptr);
        });
    state.SetIterationTime(bench::spreadOf(rounds.ours).median);
  }
  bench::reportRounds(state, rounds, "us", 1e6);
  state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(calls);
}

// Short rays across the gaps between neighbouring boxes, inside the world's bounds: they meet
// nothing, but Bullet's tree is walked down to the boxes either side.
std::vector<Ray> missesInside(int n) {
  std::vector<Ray> out;
  for (int i = 0; i + 1 < n && out.size() < 64; i += std::max(1, n / 64)) {
    const float z = 3.0f + 2.0f * static_cast<float>(i);  // half-way between box i and box i + 1
    out.push_back({{-1.0f, 0.0f, z}, {1.0f, 0.0f, 0.0f}});
  }
  return out;
}
constexpr float kMissLength = 2.0f;

// Returns what differs, or nothing: every miss must miss on both sides.
std::string missesDiffer(OurWorld& ours, RawWorld& raw, const std::vector<Ray>& rs) {
  for (std::size_t i = 0; i < rs.size(); ++i) {
    RaycastHit hit;
    const bool a = ours.physics.raycast(rs[i].origin, rs[i].direction, kMissLength, hit);
    btVector3 from(rs[i].origin.x, rs[i].origin.y, rs[i].origin.z);
    btVector3 to = from + btVector3(rs[i].direction.x, rs[i].direction.y, rs[i].direction.z) * kMissLength;
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    raw.world.rayTest(from, to, callback);
    if (a || callback.hasHit()) {
      return "miss " + std::to_string(i) + ": ours " + (a ? "hit" : "missed") + ", Bullet " +
             (callback.hasHit() ? "hit" : "missed");
    }
  }
  return {};
}

// A miss inside the bounds when nothing moved: our dirty check, then Bullet's walk.
void BM_QueryNothingMoved(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::pinToOneCore();
  OurWorld ours(n, state.range(1) != 0);
  RawWorld raw(n);
  const std::vector<Ray> rs = missesInside(n);
  if (std::string why = missesDiffer(ours, raw, rs); !why.empty()) return bench::disagree(state, why);
  RaycastHit hit;
  std::size_t i = 0, j = 0;
  bench::Rounds rounds;
  for (auto _ : state) {
    rounds = bench::interleave(
        51, 20000,
        [&] {
          const Ray& r = rs[i++ % rs.size()];
          benchmark::DoNotOptimize(ours.physics.raycast(r.origin, r.direction, kMissLength, hit));
        },
        [&] {
          const Ray& r = rs[j++ % rs.size()];
          btVector3 from(r.origin.x, r.origin.y, r.origin.z);
          btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kMissLength;
          btCollisionWorld::ClosestRayResultCallback callback(from, to);
          raw.world.rayTest(from, to, callback);
          benchmark::DoNotOptimize(callback.hasHit());
        });
    state.SetIterationTime(bench::spreadOf(rounds.ours).median);
  }
  bench::reportRounds(state, rounds);
}

// The dirty check alone.
void BM_SyncNothingMoved(benchmark::State& state) {
  OurWorld w(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) w.physics.syncTransforms();
  state.counters["per collider"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  bench::reportLoad(state);
}

// One collider moved before each query: ours re-poses it from its transform, the bare side sets
// the same pose and refreshes its bounds in the broadphase, as a moved kinematic object needs.
void BM_QueryOneMoved(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::pinToOneCore();
  OurWorld ours(n);
  RawWorld raw(n);
  const std::vector<Ray> rs = missesInside(n);
  const std::size_t middle = static_cast<std::size_t>(n / 2);
  Transform& moving = ours.boxes[middle]->transform();
  btCollisionObject& bareMoving = *raw.objects[middle];
  const Vec3 base = moving.position();
  // Within 0.4 m of its place along the line, the moved box stays clear of the gaps' rays.
  auto offset = [](int k) { return static_cast<float>(k % 400) * 0.001f; };
  RaycastHit hit;
  int i = 0, j = 0;
  bench::Rounds rounds;
  for (auto _ : state) {
    rounds = bench::interleave(
        51, 5000,
        [&] {
          const Ray& r = rs[static_cast<std::size_t>(i) % rs.size()];
          moving.setPosition(base + Vec3(0.0f, 0.0f, offset(i++)));
          benchmark::DoNotOptimize(ours.physics.raycast(r.origin, r.direction, kMissLength, hit));
        },
        [&] {
          const Ray& r = rs[static_cast<std::size_t>(j) % rs.size()];
          const Vec3 p = base + Vec3(0.0f, 0.0f, offset(j++));
          bareMoving.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
          raw.world.updateSingleAabb(&bareMoving);
          btVector3 from(r.origin.x, r.origin.y, r.origin.z);
          btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kMissLength;
          btCollisionWorld::ClosestRayResultCallback callback(from, to);
          raw.world.rayTest(from, to, callback);
          benchmark::DoNotOptimize(callback.hasHit());
        });
    state.SetIterationTime(bench::spreadOf(rounds.ours).median);
  }
  // Both boxes must stand where the last call of each side put them, and the misses still miss.
  const btVector3 bare = bareMoving.getWorldTransform().getOrigin();
  const Vec3 last = base + Vec3(0.0f, 0.0f, offset(i - 1));
  if (i != j || std::abs(bare.z() - last.z) > kDistanceTolerance ||
      std::abs(moving.position().z - last.z) > kDistanceTolerance) {
    return bench::disagree(state, "the moved box stands in different places");
  }
  if (std::string why = missesDiffer(ours, raw, rs); !why.empty()) return bench::disagree(state, why);
  bench::reportRounds(state, rounds);
}
}  // namespace

BENCHMARK(BM_RaycastAll)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryNothingMoved)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_SyncNothingMoved)->Args({200, 0})->Args({2000, 0})->Args({2000, 1});
BENCHMARK(BM_QueryOneMoved)->Arg(200)->Arg(2000)->Iterations(1)->UseManualTime();

HUNT_BENCHMARK_MAIN();
