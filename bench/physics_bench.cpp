// Physics queries: our raycastAll against a bare Bullet rayTest on an equivalent collision world,
// with the same rays, and the cost of the per-query dirty check when nothing moved.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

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
};

// Both worlds must find the same hits for every ray, or the comparison means nothing.
bool sameHits(OurWorld& ours, RawWorld& raw) {
  std::vector<RaycastHit> hits;
  for (const Ray& r : rays()) {
    btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    Vec3 end = r.origin + r.direction * kRayLength;
    btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    raw.world.rayTest(from, to, callback);
    if (ours.physics.raycastAll(r.origin, r.direction, kRayLength, kAllLayers, hits) != callback.m_collisionObjects.size()) {
      return false;
    }
  }
  return true;
}

void BM_RaycastAll_Ours(benchmark::State& state) {
  OurWorld w(static_cast<int>(state.range(0)));
  {
    RawWorld raw(static_cast<int>(state.range(0)));
    if (!sameHits(w, raw)) state.SkipWithError("our hits differ from Bullet's");
  }
  std::vector<Ray> rs = rays();
  std::vector<RaycastHit> hits;
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    const Ray& r = rs[i++ % rs.size()];
    total += static_cast<std::size_t>(w.physics.raycastAll(r.origin, r.direction, kRayLength, kAllLayers, hits));
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_RaycastAll_RawBullet(benchmark::State& state) {
  RawWorld w(static_cast<int>(state.range(0)));
  std::vector<Ray> rs = rays();
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    const Ray& r = rs[i++ % rs.size()];
    btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    Vec3 end = r.origin + r.direction * kRayLength;
    btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    w.world.rayTest(from, to, callback);
    total += static_cast<std::size_t>(callback.m_collisionObjects.size());
    benchmark::DoNotOptimize(callback.m_hitFractions.size() ? &callback.m_hitFractions[0] : nullptr);
  }
  state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

// A short ray that meets nothing: the cost is the dirty check plus Bullet's empty traversal.
void BM_QueryNothingMoved(benchmark::State& state) {
  OurWorld w(static_cast<int>(state.range(0)), state.range(1) != 0);
  RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.physics.raycast({50, 50, 0}, {0, 1, 0}, 1.0f, hit));
  }
}

void BM_QueryNothingMoved_RawBullet(benchmark::State& state) {
  RawWorld w(static_cast<int>(state.range(0)));
  btVector3 from(50, 50, 0), to(50, 51, 0);
  for (auto _ : state) {
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    w.world.rayTest(from, to, callback);
    benchmark::DoNotOptimize(callback.hasHit());
  }
}

// The dirty check alone.
void BM_SyncNothingMoved(benchmark::State& state) {
  OurWorld w(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) w.physics.syncTransforms();
  state.counters["per collider"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// One collider moved per query: the dirty check plus one re-pose.
void BM_QueryOneMoved(benchmark::State& state) {
  OurWorld w(static_cast<int>(state.range(0)));
  std::vector<Collider*> colliders;
  w.physics.getColliders(colliders);
  Transform& moving = colliders[colliders.size() / 2]->transform();
  Vec3 base = moving.position();
  RaycastHit hit;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    moving.setPosition(base + Vec3(0.0f, 0.0f, t - static_cast<float>(static_cast<int>(t))));
    benchmark::DoNotOptimize(w.physics.raycast({50, 50, 0}, {0, 1, 0}, 1.0f, hit));
  }
}
}  // namespace

BENCHMARK(BM_RaycastAll_Ours)->Arg(200);
BENCHMARK(BM_RaycastAll_RawBullet)->Arg(200);
BENCHMARK(BM_QueryNothingMoved)->Args({200, 0})->Args({2000, 0})->Args({200, 1})->Args({2000, 1});
BENCHMARK(BM_QueryNothingMoved_RawBullet)->Arg(200)->Arg(2000);
BENCHMARK(BM_SyncNothingMoved)->Args({200, 0})->Args({2000, 0})->Args({2000, 1});
BENCHMARK(BM_QueryOneMoved)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
