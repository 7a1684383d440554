#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Component.h"
#include "core/FrameTime.h"
#include "core/GameObject.h"
#include "core/Probe.h"
#include "core/Random.h"
#include "core/RoutinePool.h"
#include "core/SceneRegistry.h"
#include "core/Scheduler.h"
#include "core/Templates.h"
#include "core/WorldLimits.h"

namespace engine {

class DebugDraw;
class Log;
class World;

// A service that steps with the frame (physics, navigation). Called in registration order.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void beginFrame() {}            // frame step 1, after the clocks (input latches here)
  virtual void deliverTriggerEvents() {}  // frame step 3
  virtual void afterLateUpdate() {}       // frame step 6, after the late frame steps
  // Frame step 7, around the components' immediate-mode GUI hooks. A system registered during
  // the pass gets endGuiPass without a beginGuiPass.
  virtual void beginGuiPass() {}
  virtual void endGuiPass() {}
};

// A per-world service (physics, navigation, ...), created on first use by World::service<S>() with
// the world as its only constructor argument, and destroyed after every object of the world. A
// service that steps with the frame also derives from WorldSystem and registers itself.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void render(World& world) = 0;
  // After the immediate-mode GUI pass, before the end-of-frame routines: draws what the pass
  // built, so that a screenshot taken at the end of the frame holds it.
  virtual void finishFrame(World& /*world*/) {}
};

// Owns the scene objects, the clocks, the scheduler and the scene flow, and runs frames.
//
// One frame, in order (runFrame):
//   1. Clocks: real clock, then game step = real step (at most kMaxGameStepSeconds) x time
//      scale, game clock, smoothed step, level age, frame count; then the systems' beginFrame
//      (input latches what was fed since the last frame).
//   2. Start hooks of components that are live and not started yet (once each; components added
//      during this step start next frame).
//   3. Trigger enter and exit events (systems) from the previous frame's movement.
//   4. Frame steps of all live, started components, in creation order.
//   5. Delayed calls that are due, then routines waiting for the next frame, game time or real
//      time that has passed. Nothing registered during a frame resumes in that same step.
//   6. Late frame steps; then the systems (navigation agents move, physics takes the new
//      transforms).
//   7. Render, debug drawing (when a drawer is set), then the immediate-mode GUI pass: the
//      systems' beginGuiPass, the components' GUI hooks, the systems' endGuiPass.
//   8. Routines waiting for the end of the frame.
//   9. Deferred destruction (due timed destroys included), then a pending scene load.
class World {
 public:
  static constexpr double kMaxGameStepSeconds = 1.0 / 3.0;  // a stall does not teleport the game

  // Without a context the world owns one of its own; with one, the context must outlive it.
  explicit World(std::unique_ptr<RealClock> clock = std::make_unique<ManualClock>(),
                 AppContext* context = nullptr, const WorldLimits& limits = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void runFrame();

  // ---- Objects ----
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent.
  void destroy(GameObject& object);
  void destroy(GameObject& object, float delaySeconds);
  void destroy(Component& component);
  // Root objects only; the object and its children outlive scene loads.
  void dontDestroyOnLoad(GameObject& object);

  // An active object by name, or by a path from a root ("Canvas/Panel/Button").
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findIncludingInactive(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  std::size_t objectCount() const;
  // Components waiting for their start hook: live ones only (tools and tests).
  std::size_t pendingStartCount() const;
  template <class F>
  void forEachObject(F&& visit) const;

  // Bumped by every change of any transform of this world: a service whose stamp is unchanged
  // knows that nothing moved.
  std::uint64_t transformStamp() const { return transformStamp_; }
  void noteTransformChanged() { ++transformStamp_; }
  // A watcher (the physics) registers the transforms it follows; a change of one of them or of an
  // ancestor lists the changed transform once until the watcher takes the list, so that it looks
  // at what moved instead of at everything it follows. Listed in order of first change. One
  // watcher per world. Counted, so a transform may be watched more than once.
  void watchTransform(Transform& transform);
  void unwatchTransform(Transform& transform);
  std::span<Transform* const> movedWatchedTransforms() const { return movedWatched_; }
  void clearMovedWatchedTransforms();

  // ---- Time ----
  const FrameTime& time() const { return time_; }
  // The real clock at the start of this frame, at full precision, for long-running tools.
  double realSeconds() const { return realNow_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  RealClock& clock() { return *clock_; }

  // ---- Scenes and the application ----
  SceneRegistry& scenes() { return scenes_; }
  // Loads at the end of the current frame (or of the next frame when called between frames).
  // Returns false, with a warning, for an index without a builder.
  bool loadScene(int index);
  int sceneIndex() const { return sceneIndex_; }
  std::optional<int> pendingScene() const { return pendingScene_; }
  void quit();
  bool quitRequested() const { return quitRequested_; }
  // Told after each scene load, once the new scene's creation hooks have run.
  void setSceneLoadedListener(std::function<void(int index)> listener) {
    sceneLoadedListener_ = std::move(listener);
  }

  // ---- Capacities ----
  const WorldLimits& limits() const { return limits_; }
  // A service that has reached one of its capacities says so here: counted, and true the first
  // time, when it logs its one warning.
  bool noteLimitReached(Capacity capacity);
  const LimitHits& limitHits() const { return limitHits_; }
  // For a capacity past which storage grows: when `used` has reached `room`, notes it (with the
  // one warning) and returns true.
  bool noteFull(Capacity capacity, std::size_t used, std::size_t room);

  // ---- Services ----
  // Where this world's frame time goes, measured on demand (benchmarks, tools).
  Probes& probes() { return probes_; }
  Scheduler& scheduler() { return scheduler_; }
  // Where this world's routines keep their coroutine frames.
  RoutinePool& routinePool() { return routinePool_; }
  // The running game's context: what outlives the scenes of this world.
  AppContext& context() { return *context_; }
  Templates& templates() { return templates_; }
  Random& random() { return random_; }
  template <class S>
  S& service();
  template <class S>
  S* findService() const;
  void addSystem(WorldSystem& system) { systems_.push_back(&system); }
  void removeSystem(WorldSystem& system);
  void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  void setDebugDraw(DebugDraw* draw) { debugDraw_ = draw; }
  // True while the components' GUI hooks run (frame step 7).
  bool inGuiPass() const { return inGuiPass_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // The loop reads a copy of each component's hook bits and state beside its pointer, so that
  // a step skips components without that hook without touching their memory.
  static constexpr std::uint8_t kLiveFlag = 16;
  static constexpr std::uint8_t kStartedFlag = 32;
  static std::uint8_t flagsOf(const Component& component);
  void syncFlags(const Component& component);
  template <class Step>
  void forEachWith(std::uint8_t required, Step step);

  void registerComponent(Component& component);
  void createComponent(Component& component);
  void refreshLive(Component& component);
  void runStarts();
  void queueStart(Component& component);
  void flushDestruction();
  void destroyObjectNow(GameObject& object);
  void destroyComponentNow(Component& component);
  void unlinkComponent(Component& component);
  void switchScene(int index);
  void compactLists();

  std::unique_ptr<AppContext> ownContext_;  // destroyed last, after every object and service
  AppContext* context_ = nullptr;
  Log* log_ = nullptr;  // the context's, current on this thread while the world's code runs
  WorldLimits limits_;
  LimitHits limitHits_{};
  RoutinePool routinePool_;  // destroyed after the scheduler and every object, which free frames
  std::unique_ptr<RealClock> clock_;
  FrameTime time_;
  double gameNow_ = 0.0;
  double realNow_ = 0.0;
  double levelAge_ = 0.0;
  double smoothDelta_ = 0.0;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  std::uint64_t transformStamp_ = 0;
  std::vector<Transform*> movedWatched_;
  bool inFrame_ = false;
  bool inGuiPass_ = false;

  Probes probes_;
  Scheduler scheduler_{probes_, *this};
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once destroyed
  std::vector<Component*> components_;                // creation order; null once destroyed
  std::vector<std::uint8_t> componentFlags_;          // beside components_, from flagsOf()
  std::vector<Component*> pendingStarts_;             // live, not started; null once destroyed
  std::vector<Handle<Component>> pendingCreates_;     // while a scene builder runs
  bool building_ = false;
  bool listsNeedCompaction_ = false;

  std::vector<Handle<GameObject>> objectsToDestroy_;
  std::vector<Handle<Component>> componentsToDestroy_;
  struct TimedDestroy {
    Handle<GameObject> object;
    double due;  // game clock
  };
  std::vector<TimedDestroy> timedDestroys_;

  SceneRegistry scenes_;
  int sceneIndex_ = -1;
  std::optional<int> pendingScene_;
  bool quitRequested_ = false;
  std::function<void(int)> sceneLoadedListener_;

  Templates templates_;
  Random random_;
  struct ServiceEntry {
    const void* type;
    std::unique_ptr<WorldService> service;
  };
  std::vector<ServiceEntry> services_;
  std::vector<WorldSystem*> systems_;
  FrameRenderer* renderer_ = nullptr;
  DebugDraw* debugDraw_ = nullptr;
};

namespace detail {
template <class S>
inline const char serviceTypeKey = 0;  // one address per service type
}

template <class S>
S* World::findService() const {
  for (const ServiceEntry& entry : services_) {
    if (entry.type == &detail::serviceTypeKey<S>) return static_cast<S*>(entry.service.get());
  }
  return nullptr;
}

template <class S>
S& World::service() {
  static_assert(std::is_base_of_v<WorldService, S>, "services derive from WorldService");
  if (S* existing = findService<S>()) return *existing;
  auto created = std::make_unique<S>(*this);
  S& ref = *created;
  services_.push_back({&detail::serviceTypeKey<S>, std::move(created)});
  return ref;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& object : objects_) {
    if (!object || object->destroyPending_) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void World::findObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& object : objects_) {
    if (!object || object->destroyPending_) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    object->getComponents<T>(out);
  }
}

template <class F>
void World::forEachObject(F&& visit) const {
  for (const auto& object : objects_) {
    if (object) visit(*object);
  }
}

}  // namespace engine
