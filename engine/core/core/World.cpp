/*
 * Runs a world frame by frame and owns its objects and services. runFrame() advances the clocks,
 * starts waiting components, then calls the update, late update, drawing and GUI hooks around the
 * steps of the scheduler and the systems, and leaves destruction and scene switches to the end.
 * Objects and components sit in flat lists and remember their index; a byte of flags per component
 * runs parallel to the component list and lets the walks skip idle ones. destroy() only queues,
 * and removal leaves null slots until compactLists() closes them, so indices hold through a
 * frame's walks.
 */
#include "core/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Assert.h"
#include "core/Log.h"

namespace engine {

namespace {
constexpr double kSmoothing = 0.2;  // weight of the newest step in the smoothed frame time
}

const char* toString(Capacity capacity) {
  switch (capacity) {
    case Capacity::Tweens: return "tweens";
    case Capacity::NavAgents: return "navAgents";
    case Capacity::OneShots: return "oneShots";
    case Capacity::Particles: return "particles";
    case Capacity::Objects: return "objects";
    case Capacity::Components: return "components";
    case Capacity::Routines: return "routines";
    case Capacity::RoutineFrameBytes: return "routineFrameBytes";
    case Capacity::DelayedCalls: return "delayedCalls";
    case Capacity::Colliders: return "colliders";
    case Capacity::Voices: return "voices";
    case Capacity::DrawnInstances: return "drawnInstances";
    case Capacity::Marks: return "marks";
    case Capacity::InputNames: return "inputNames";
    case Capacity::AudioEvents: return "audioEvents";
    case Capacity::Count: break;
  }
  return "?";
}

World::World(std::unique_ptr<RealClock> clock, AppContext* context, const WorldLimits& limits)
    : ownContext_(context ? nullptr : std::make_unique<AppContext>()),
      context_(context ? context : ownContext_.get()),
      limits_(limits),
      routinePool_(*this, limits.routineFrameBytes),
      clock_(std::move(clock)) {
  ENGINE_ASSERT(clock_, "a world needs a real clock");
  ENGINE_ASSERT(limits.tweens >= 1 && limits.tweens <= 4096, "WorldLimits::tweens is within 1..4096");
  ENGINE_ASSERT(limits.navAgents >= 1 && limits.navAgents <= 65535,
                "WorldLimits::navAgents is within 1..65535");
  ENGINE_ASSERT(limits.oneShotsPerSource >= 1 && limits.oneShotsPerSource <= 8,
                "WorldLimits::oneShotsPerSource is within 1..8");
  constexpr std::size_t kMost = std::size_t{1} << 20;
  ENGINE_ASSERT(limits.objects >= 1 && limits.objects <= kMost, "WorldLimits::objects is within 1..1048576");
  ENGINE_ASSERT(limits.components >= 1 && limits.components <= kMost,
                "WorldLimits::components is within 1..1048576");
  ENGINE_ASSERT(limits.routines >= 1 && limits.routines <= kMost,
                "WorldLimits::routines is within 1..1048576");
  ENGINE_ASSERT(limits.routineFrameBytes >= 512 && limits.routineFrameBytes <= (std::size_t{1} << 30),
                "WorldLimits::routineFrameBytes is within 512 bytes..1 GiB");
  ENGINE_ASSERT(limits.delayedCalls >= 1 && limits.delayedCalls <= kMost,
                "WorldLimits::delayedCalls is within 1..1048576");
  ENGINE_ASSERT(limits.colliders >= 1 && limits.colliders <= kMost,
                "WorldLimits::colliders is within 1..1048576");
  ENGINE_ASSERT(limits.voices >= 1 && limits.voices <= 32, "WorldLimits::voices is within 1..32");
  ENGINE_ASSERT(limits.drawnInstances >= 1 && limits.drawnInstances <= kMost,
                "WorldLimits::drawnInstances is within 1..1048576");
  ENGINE_ASSERT(limits.inputNames >= 1 && limits.inputNames <= 256,
                "WorldLimits::inputNames is within 1..256");
  log_ = &context_->service<Log>();
  objects_.reserve(limits.objects);
  components_.reserve(limits.components);
  componentFlags_.reserve(limits.components);
  context_->handles().reserve(limits.objects + limits.components);
  pendingStarts_.reserve(64);
  movedWatched_.reserve(64);
  objectsToDestroy_.reserve(32);
  componentsToDestroy_.reserve(32);
}

World::~World() {
  LogScope logScope(*log_);
  // Every object gets its disable and destruction hooks while the world's services still exist.
  for (const auto& object : objects_) {
    // Roots are enough, as destroyObjectNow() takes the children along. A root already queued by
    // destroy() may be in the list twice; its second handle then finds nothing.
    if (object && !object->parent()) objectsToDestroy_.push_back(*object);
  }
  flushDestruction();
  // Services go after every object, newest first, while the world is still whole.
  while (!services_.empty()) {
    // Taken off the list before it is deleted at the end of the pass, so that the list never holds
    // a service whose destructor is running; a system also leaves systems_ first.
    std::unique_ptr<WorldService> service = std::move(services_.back().service);
    services_.pop_back();
    if (auto* system = dynamic_cast<WorldSystem*>(service.get())) removeSystem(*system);
  }
}

void World::watchTransform(Transform& transform) { transform.addWatched(1); }

void World::unwatchTransform(Transform& transform) {
  ENGINE_ASSERT(transform.watchedBelow_ > 0, "unwatchTransform() of a transform that is not watched");
  transform.addWatched(-1);
}

void World::clearMovedWatchedTransforms() {
  for (Transform* t : movedWatched_) t->movedListed_ = false;
  movedWatched_.clear();
}

// ---- The frame ------------------------------------------------------------------------------

bool World::noteLimitReached(Capacity capacity) {
  ENGINE_ASSERT(capacity < Capacity::Count, "a capacity of the world");
  // Each hit is counted, but only the first returns true, which lets a caller warn once.
  return limitHits_[static_cast<std::size_t>(capacity)]++ == 0;
}

void World::runFrame() {
  ENGINE_ASSERT(!inFrame_, "runFrame() must not be called from inside a frame");
  inFrame_ = true;
  LogScope logScope(*log_);

  // 1. Clocks.
  ++frameCount_;
  double real = clock_->sampleSeconds();
  double realStep = std::max(0.0, real - realNow_);
  realNow_ = real;
  // The cap comes before the scale, so a long stall moves the game by at most kMaxGameStepSeconds
  // * timeScale_; a scale of 0 stops the game clock while the real one runs on.
  double gameStep = std::min(realStep, kMaxGameStepSeconds) * timeScale_;
  gameNow_ += gameStep;
  levelAge_ += gameStep;
  // The first frame has nothing to blend with and is taken whole; after that a smoothed 0.020
  // meeting a step of 0.030 becomes 0.020 + 0.010 * 0.2 = 0.022.
  smoothDelta_ = frameCount_ == 1 ? gameStep : smoothDelta_ + (gameStep - smoothDelta_) * kSmoothing;
  time_.now = static_cast<float>(gameNow_);
  time_.deltaSeconds = static_cast<float>(gameStep);
  time_.smoothDeltaSeconds = static_cast<float>(smoothDelta_);
  time_.timeScale = timeScale_;
  time_.realNow = static_cast<float>(realNow_);
  time_.realDeltaSeconds = static_cast<float>(realStep);
  time_.levelAge = static_cast<float>(levelAge_);
  time_.frameCount = frameCount_;
  // Before any hook of this frame, as a routine started in one registers its waits against these
  // clocks.
  scheduler_.setNow(frameCount_, gameNow_, realNow_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();

  // 2. Start hooks.
  runStarts();

  // 3. Trigger contacts.
  // Index loops: a step may create a service that registers another system.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->deliverTriggerEvents();

  // 4. Frame steps. Components added during the step are not started yet and so not called.
  forEachWith(kLiveFlag | kStartedFlag | Component::kUpdateHook, [](Component& c) { c.onUpdate(); });

  // 5. Delayed calls, then routines.
  scheduler_.runDueCalls();
  scheduler_.resumeFrameWaits();

  // 6. Late frame steps, then the systems.
  forEachWith(kLiveFlag | kStartedFlag | Component::kLateUpdateHook, [](Component& c) { c.onLateUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterLateUpdate();

  // 7. Render, debug drawing, GUI.
  if (renderer_) renderer_->render(*this);
  if (DebugDraw* draw = debugDraw_) {
    // Debug drawing does not ask for kStartedFlag, so a live component can draw before its
    // onStart().
    forEachWith(kLiveFlag | Component::kDebugDrawHook, [draw](Component& c) { c.onDebugDraw(*draw); });
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginGuiPass();
  inGuiPass_ = true;
  forEachWith(kLiveFlag | kStartedFlag | Component::kGuiHook, [](Component& c) { c.onGui(); });
  inGuiPass_ = false;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endGuiPass();
  if (renderer_) renderer_->finishFrame(*this);

  // 8. End of frame.
  scheduler_.resumeEndOfFrameWaits();

  // 9. Destruction, then a scene load.
  for (TimedDestroy& timed : timedDestroys_) {
    // destroy() only queues here, so no hook runs during this walk; the deletion comes with
    // flushDestruction() below. The due time is on the game clock and so waits out a pause.
    if (GameObject* object = timed.object.get(); object && gameNow_ >= timed.due) {
      destroy(*object);
      timed.object.reset();
    }
  }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });
  flushDestruction();
  if (pendingScene_) {
    // Copied and cleared first, so a loadScene() from a hook of the new scene survives and is
    // carried out at the end of the next frame.
    int index = *pendingScene_;
    pendingScene_.reset();
    switchScene(index);
  }
  // Last, because the walks above rely on list indices staying put.
  compactLists();
  inFrame_ = false;
}

std::uint8_t World::flagsOf(const Component& c) {
  return static_cast<std::uint8_t>(c.hooks_ | (c.live_ ? kLiveFlag : 0) | (c.started_ ? kStartedFlag : 0));
}

void World::syncFlags(const Component& c) {
  // An unlinked component still has its old index while its slot is null; the comparison keeps its
  // flags from being raised again.
  if (c.listIndex_ < components_.size() && components_[c.listIndex_] == &c) {
    componentFlags_[c.listIndex_] = flagsOf(c);
  }
}

template <class Step>
void World::forEachWith(std::uint8_t required, Step step) {
  // Index loop over the length at the start: a step may add components (which are not started).
  // Eight flags at a time: a level's inactive content is long runs of components that are not
  // live, skipped at a fraction of the cost of looking at each.
  std::size_t count = components_.size();
  constexpr std::uint64_t kLiveBytes = 0x0101010101010101ull * kLiveFlag;
  std::size_t i = 0;
  while (i < count) {
    // With 20 components and no live ones, two words are skipped and the last four, too few for a
    // word, are looked at singly.
    if (i + 8 <= count) {
      std::uint64_t word;
      std::memcpy(&word, componentFlags_.data() + i, sizeof word);
      if ((word & kLiveBytes) == 0) {
        i += 8;
        continue;
      }
    }
    // Flags are read just before the call, so a component switched off or removed by an earlier
    // step of the same walk is passed over; a removed one has flags 0, which also keeps its null
    // pointer from being used.
    if ((componentFlags_[i] & required) == required) step(*components_[i]);
    ++i;
  }
}

void World::runStarts() {
  // Only components that went live wait here; a component of an inactive object joins when its
  // object becomes active (refreshLive), so the walk costs what is about to start, not the scene.
  std::size_t count = pendingStarts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = pendingStarts_[i];
    if (!c) continue;
    // Cleared even when the component is not live now, so that refreshLive() can queue it again
    // later.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      // Set before the hook, so that a component which onStart() turns off and on again is not
      // queued for a second start.
      c->started_ = true;
      syncFlags(*c);
      c->onStart();
    }
  }
  // Keep what the start hooks added after `count`.
  pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count));
  // The erase moved the rest to the front; with 3 handled, the entry at index 3 is now at 0.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    if (Component* c = pendingStarts_[i]) c->startIndex_ = i;
  }
}

void World::queueStart(Component& c) {
  // A component that has started is not queued again when it is disabled and re-enabled.
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  c.startIndex_ = pendingStarts_.size();
  pendingStarts_.push_back(&c);
}

// ---- Objects and components -----------------------------------------------------------------

bool World::noteFull(Capacity capacity, std::size_t used, std::size_t room) {
  // With room for 100, the 100th entry arrives at used == 99 and passes; the 101st counts as a
  // hit, and the first hit warns. Nothing is refused.
  if (used < room) return false;
  if (noteLimitReached(capacity)) {
    logWarning("the world holds %zu %s, its capacity (WorldLimits); more make its storage grow", room,
               toString(capacity));
  }
  return true;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  noteFull(Capacity::Objects, objects_.size(), limits_.objects);
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  GameObject& ref = *object;
  ref.listIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent) ref.transform().setParent(parent, false);
  return ref;
}

void World::registerComponent(Component& c) {
  noteFull(Capacity::Components, components_.size(), limits_.components);
  c.listIndex_ = components_.size();
  components_.push_back(&c);
  componentFlags_.push_back(flagsOf(c));
  if (building_) {
    // Held as a handle, because the component may be gone before switchScene() gets to it.
    pendingCreates_.push_back(c);
  } else {
    createComponent(c);
  }
}

void World::createComponent(Component& c) {
  // refreshLive() keeps a component from going live until this is set, so onEnable() cannot come
  // ahead of creation.
  c.created_ = true;
  c.onCreate();
  refreshLive(c);
}

void World::refreshLive(Component& c) {
  // Being live takes all four: created, enabled, an active object, and no pending destruction.
  // onEnable() and onDisable() run only when the answer changes, so extra calls do nothing.
  bool live = c.created_ && c.enabled_ && c.owner_->activeInHierarchy() && !c.destroyPending_;
  if (live == c.live_) return;
  c.live_ = live;
  syncFlags(c);
  if (live) {
    queueStart(c);
    c.onEnable();
  } else {
    c.onDisable();
  }
}

void World::destroy(GameObject& object) {
  ENGINE_ASSERT(&object.world() == this, "destroy() was given an object of another world");
  // A second call changes nothing. Until the flush the object's components still run, but the find
  // functions already pass it over.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  objectsToDestroy_.push_back(object);
}

void World::destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    destroy(object);
    return;
  }
  timedDestroys_.push_back({object, gameNow_ + delaySeconds});
}

void World::destroy(Component& component) {
  ENGINE_ASSERT(&component.world() == this, "destroy() was given a component of another world");
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  componentsToDestroy_.push_back(component);
}

void World::dontDestroyOnLoad(GameObject& object) {
  if (object.parent()) {
    logWarning("only root objects can survive scene loads; '%s' has a parent", object.name().c_str());
    return;
  }
  object.survivesSceneLoad_ = true;
}

void World::flushDestruction() {
  // Destruction hooks may destroy more; keep going until nothing is left.
  while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
    while (!componentsToDestroy_.empty()) {
      Handle<Component> handle = componentsToDestroy_.back();
      componentsToDestroy_.pop_back();
      if (Component* c = handle.get()) destroyComponentNow(*c);
    }
    while (!objectsToDestroy_.empty()) {
      // The entry is taken off before any hook runs, as hooks may add to the list; the handle is
      // null when the object already went with its parent.
      Handle<GameObject> handle = objectsToDestroy_.back();
      objectsToDestroy_.pop_back();
      if (GameObject* o = handle.get()) destroyObjectNow(*o);
    }
  }
}

void World::destroyObjectNow(GameObject& object) {
  object.destroyPending_ = true;
  // Children first, so that every object still has its parent while its hooks run.
  while (object.transform().childCount() > 0) {
    // The loop ends because each call takes its child off the list through detachFromParent().
    destroyObjectNow(object.transform().child(object.transform().childCount() - 1)->gameObject());
  }
  // A pass of its own: each component is disabled before the first onDestroy() runs, so siblings
  // are still whole in onDisable().
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.destroyPending_ = true;
    refreshLive(c);
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.created_) c.onDestroy();
    // After onDestroy(), so that routines and calls the hook started are dropped as well.
    scheduler_.forget(c);
    unlinkComponent(c);
  }
  object.transform().detachFromParent();
  // The moved list holds plain pointers; left in, this one would dangle.
  if (object.transform().movedListed_) std::erase(movedWatched_, &object.transform());
  std::size_t index = object.listIndex_;
  objects_[index].reset();  // deletes the object and its components
  listsNeedCompaction_ = true;
}

void World::destroyComponentNow(Component& c) {
  c.destroyPending_ = true;
  refreshLive(c);
  if (c.created_) c.onDestroy();
  scheduler_.forget(c);
  unlinkComponent(c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  list.erase(it);  // deletes the component
}

void World::unlinkComponent(Component& c) {
  components_[c.listIndex_] = nullptr;
  componentFlags_[c.listIndex_] = 0;
  if (c.startQueued_) {
    pendingStarts_[c.startIndex_] = nullptr;
    c.startQueued_ = false;
  }
  listsNeedCompaction_ = true;
}

void World::compactLists() {
  if (!listsNeedCompaction_) return;
  listsNeedCompaction_ = false;
  std::erase(components_, nullptr);
  componentFlags_.resize(components_.size());
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->listIndex_ = i;
    // Rebuilt from the components, as the old bytes no longer line up with the closed-up list.
    componentFlags_[i] = flagsOf(*components_[i]);
  }
  std::erase_if(objects_, [](const auto& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->listIndex_ = i;
  std::erase(pendingStarts_, nullptr);
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) pendingStarts_[i]->startIndex_ = i;
}

void World::setTimeScale(float scale) {
  ENGINE_ASSERT(scale >= 0.0f && std::isfinite(scale), "the time scale must be finite and >= 0");
  // Used from the next frame's clock step on; time_ keeps the old scale until then.
  timeScale_ = scale;
}

// ---- Finding ----------------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    // A plain name matches at any depth and the first in the list wins; empty slots are objects
    // already destroyed.
    for (const auto& o : objects_) {
      if (o && !o->destroyPending_ && o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
    }
    return nullptr;
  }
  std::string_view rootName = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyPending_ || o->parent() || o->name() != rootName) continue;
    // "Player/Body/Head" needs a root Player and then the path Body/Head below it. Several roots
    // may share a name, so a miss goes on to the next.
    Transform* t = o->transform().find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* World::findIncludingInactive(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyPending_ && o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyPending_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::size_t World::pendingStartCount() const {
  return static_cast<std::size_t>(std::count_if(pendingStarts_.begin(), pendingStarts_.end(),
                                                [](const Component* c) { return c != nullptr; }));
}

std::size_t World::objectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

// ---- Scenes -----------------------------------------------------------------------------------

bool World::loadScene(int index) {
  if (!scenes_.has(index)) {
    logWarning("there is no scene %d to load", index);
    return false;
  }
  // Only noted here and carried out at the end of the frame; of several calls in one frame the
  // last wins.
  pendingScene_ = index;
  return true;
}

void World::switchScene(int index) {
  for (const auto& o : objects_) {
    // Roots only; children follow their root, and those under a surviving root survive with it.
    if (o && !o->parent() && !o->survivesSceneLoad_) destroy(*o);
  }
  flushDestruction();
  timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                      [](const TimedDestroy& t) { return !t.object; }),
                       timedDestroys_.end());
  sceneIndex_ = index;
  levelAge_ = 0.0;
  // Written here too, as time_ was filled at the start of the frame and the creation hooks would
  // read the old age.
  time_.levelAge = 0.0f;
  logInfo("scene %d loaded", index);

  // Creation hooks wait until the whole scene exists, so that they can find each other.
  building_ = true;
  (*scenes_.find(index))(*this);
  // Lowered before the creation hooks, so components they add are created at once and do not join
  // this list.
  building_ = false;
  for (std::size_t i = 0; i < pendingCreates_.size(); ++i) {
    if (Component* c = pendingCreates_[i].get()) createComponent(*c);
  }
  pendingCreates_.clear();
  if (sceneLoadedListener_) sceneLoadedListener_(index);
}

void World::quit() {
  if (!quitRequested_) logInfo("application quit");
  // Only raises a flag; the current frame runs to its end.
  quitRequested_ = true;
}

void World::removeSystem(WorldSystem& system) { std::erase(systems_, &system); }

}  // namespace engine
