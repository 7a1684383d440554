/*
 * Runs a world frame by frame and checks the order of a frame's steps, how creation during a frame
 * is handled, and how the clocks move. Components, a world system and a renderer all append to the
 * one journal of their TestWorld, so the order of hooks with different owners shows in a single
 * list. Tests clear that journal between calls to frames() to look at one frame alone. The timing
 * tests read the world's time values instead, with the step given to the TestWorld constructor as
 * the real length of a frame.
 */
#include <gtest/gtest.h>

#include "core/DebugDraw.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::HookRecorder;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
// Touches every step of the frame once and writes which one ran.
class StepProbe : public Component {
 public:
  explicit StepProbe(TestWorld& t) : t_(t) {}
  void onStart() override {
    t_.note("start");
    startRoutine(frameWait());
    startRoutine(endWait());
    // A zero delay does not mean at once: "delayed" first shows up in the second frame, after
    // "update" and before "routine".
    invoke(&StepProbe::delayed, 0.0f);
  }
  void onUpdate() override { t_.note("update"); }
  void onLateUpdate() override { t_.note("late"); }
  void onGui() override { t_.note("gui"); }
  void onDebugDraw(DebugDraw&) override { t_.note("debugDraw"); }
  void onTriggerEnter(Collider&) override {}

 private:
  void delayed() { t_.note("delayed"); }
  Routine frameWait() {
    co_await nextFrame();
    t_.note("routine");
  }
  // The first wait resumes at the end of the frame that started the routine. The second, begun at
  // that point, must hold until the end of the following frame, so the two notes land in different
  // journals.
  Routine endWait() {
    co_await endOfFrame();
    t_.note("endOfFrame");
    co_await endOfFrame();
    t_.note("endOfFrame2");
  }
  TestWorld& t_;
};

struct ProbeSystem : WorldSystem {
  explicit ProbeSystem(TestWorld& t) : t(t) {}
  void deliverTriggerEvents() override { t.note("triggers"); }
  void afterLateUpdate() override { t.note("systems"); }
  void beginGuiPass() override { t.note("guiBegin"); }
  void endGuiPass() override { t.note("guiEnd"); }
  TestWorld& t;
};

struct ProbeRenderer : FrameRenderer {
  explicit ProbeRenderer(TestWorld& t) : t(t) {}
  void render(World&) override { t.note("render"); }
  TestWorld& t;
};

struct NullDraw : DebugDraw {
  void line(Vec3, Vec3, Colour) override {}
  void wireSphere(Vec3, float, Colour) override {}
  void wireBox(Vec3, Quat, Vec3, Colour) override {}
};

class Destroyer : public Component {
 public:
  explicit Destroyer(TestWorld& t) : t_(t) {}
  void onStart() override { startRoutine(run()); }
  void onDestroy() override { t_.note("destroyed"); }

 private:
  // Calling destroy() on its own object does not cut the routine short: "destroy requested" is
  // noted before onDestroy notes "destroyed".
  Routine run() {
    co_await endOfFrame();
    world().destroy(gameObject());
    t_.note("destroy requested");
  }
  TestWorld& t_;
};
}  // namespace

TEST(FrameLoop, StepsRunInTheDocumentedOrder) {
  TestWorld t;
  ProbeSystem system(t);
  ProbeRenderer renderer(t);
  NullDraw draw;
  t.world->addSystem(system);
  t.world->setRenderer(&renderer);
  t.world->setDebugDraw(&draw);
  t.world->createObject("probe").addComponent<StepProbe>(t);
  t.world->createObject("destroyer").addComponent<Destroyer>(t);

  t.frames(1);
  // The end-of-frame waits resume after the GUI pass, the probe's first, as its object was created
  // first. Destruction comes after both, which is why "destroyed" closes the list.
  EXPECT_EQ(t.journal,
            (Journal{"start", "triggers", "update", "late", "systems", "render", "debugDraw", "guiBegin",
                     "gui", "guiEnd", "endOfFrame", "destroy requested", "destroyed"}));
  t.journal.clear();
  t.frames(1);
  // No second "start", and the destroyer is gone. What onStart scheduled in the first frame now
  // runs between update and late update.
  EXPECT_EQ(t.journal, (Journal{"triggers", "update", "delayed", "routine", "late", "systems", "render",
                                "debugDraw", "guiBegin", "gui", "guiEnd", "endOfFrame2"}));
}

TEST(FrameLoop, StartRunsOnceBeforeTheFirstFrameStep) {
  TestWorld t;
  t.world->createObject("a").addComponent<HookRecorder>(t, "a");
  // Drops the entries that adding the component wrote, so that front() is the first entry made by
  // a frame.
  t.journal.clear();
  t.frames(3);
  EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "a.start"), 1);
  EXPECT_EQ(t.journal.front(), "a.start");
  EXPECT_EQ(t.journal[1], "a.update");
}

TEST(FrameLoop, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
  class Spawner : public Component {
   public:
    explicit Spawner(TestWorld& t) : t_(t) {}
    void onUpdate() override {
      // Without this guard each further frame would create another object and the second journal
      // would hold extra create and enable entries.
      if (!spawned_) {
        spawned_ = true;
        world().createObject("late").addComponent<HookRecorder>(t_, "late");
      }
    }

   private:
    TestWorld& t_;
    bool spawned_ = false;
  };
  TestWorld t;
  t.world->createObject("spawner").addComponent<Spawner>(t);
  t.frames(1);
  EXPECT_EQ(t.journal, (Journal{"late.create", "late.enable"}));  // no update, late step or GUI yet
  t.journal.clear();
  t.frames(1);
  EXPECT_EQ(t.journal, (Journal{"late.start", "late.update", "late.late", "late.gui"}));
}

TEST(FrameLoop, FrameStepsFollowCreationOrder) {
  TestWorld t;
  GameObject& second = t.world->createObject("second");
  GameObject& first = t.world->createObject("first");
  // The components alternate between the objects, and the object named "second" is the older one.
  // The expected x, y, z therefore shows that updates follow the order in which components were
  // added, not grouping by object.
  second.addComponent<HookRecorder>(t, "x");
  first.addComponent<HookRecorder>(t, "y");
  second.addComponent<HookRecorder>(t, "z");
  t.frames(1);
  Journal updates;
  for (const auto& e : t.journal) {
    if (e.ends_with(".update")) updates.push_back(e);
  }
  EXPECT_EQ(updates, (Journal{"x.update", "y.update", "z.update"}));
}

TEST(FrameLoop, ClocksAdvanceWithTheTimeScale) {
  TestWorld t(0.1);
  t.frames(2);
  EXPECT_EQ(t.world->time().frameCount, 2u);
  EXPECT_NEAR(t.world->time().now, 0.2f, 1e-6f);
  EXPECT_NEAR(t.world->time().realNow, 0.2f, 1e-6f);

  // With 0.1 s real steps, half speed gives a 0.05 s game step: game time goes from 0.2 to 0.25
  // while real time goes to 0.3.
  t.world->setTimeScale(0.5f);
  t.frames(1);
  EXPECT_NEAR(t.world->time().deltaSeconds, 0.05f, 1e-6f);
  EXPECT_NEAR(t.world->time().realDeltaSeconds, 0.1f, 1e-6f);
  EXPECT_NEAR(t.world->time().now, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(t.world->time().timeScale, 0.5f);

  // Three paused frames add 0.3 s to real time only, giving 0.6. The smoothed step falls below
  // 0.05 but is still above zero, as it approaches the new step gradually.
  t.world->setTimeScale(0.0f);
  t.frames(3);
  EXPECT_NEAR(t.world->time().now, 0.25f, 1e-6f);
  EXPECT_NEAR(t.world->time().realNow, 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(t.world->time().deltaSeconds, 0.0f);
  EXPECT_LT(t.world->time().smoothDeltaSeconds, 0.05f);
  EXPECT_GT(t.world->time().smoothDeltaSeconds, 0.0f);
}

TEST(FrameLoop, AStallAdvancesGameTimeByAtMostTheMaximumStep) {
  TestWorld t(0.1);
  // The stall adds to the frame's own 0.1 s, so real time reads 5.1 while game time is capped for
  // that frame.
  t.clock->advance(5.0);
  t.frames(1);
  EXPECT_NEAR(t.world->time().realNow, 5.1f, 1e-5f);
  EXPECT_NEAR(t.world->time().now, static_cast<float>(World::kMaxGameStepSeconds), 1e-6f);
}

TEST(FrameLoop, SmoothedFrameTimeConvergesToASteadyStep) {
  TestWorld t(0.02);
  // The first frame spans 0.22 s of real time, which throws the smoothed value off; sixty steady
  // frames must bring it back to 0.02.
  t.clock->advance(0.2);
  t.frames(1);
  t.frames(60);
  EXPECT_NEAR(t.world->time().smoothDeltaSeconds, 0.02f, 1e-4f);
}

namespace {
// One object serves as both service and system, registering itself from its constructor. The
// destruction count is static so that it can still be read once the world and the object are gone.
struct Counter : WorldService, WorldSystem {
  explicit Counter(World& world) { world.addSystem(*this); }
  ~Counter() override { ++destroyed; }
  void afterLateUpdate() override { ++steps; }
  int steps = 0;
  static inline int destroyed = 0;
};
}  // namespace

TEST(FrameLoop, ServicesAreCreatedOnceStepWithTheFrameAndGoWithTheWorld) {
  Counter::destroyed = 0;
  {
    TestWorld t;
    // findService() only looks, so it gives null here; service() creates the object on the first
    // call and returns that same one afterwards.
    EXPECT_EQ(t.world->findService<Counter>(), nullptr);
    Counter& c = t.world->service<Counter>();
    EXPECT_EQ(&t.world->service<Counter>(), &c);
    t.frames(3);
    EXPECT_EQ(c.steps, 3);
  }
  EXPECT_EQ(Counter::destroyed, 1);
}
