/*
 * Exercises routines: when a wait resumes, how one routine waits on another, what ends them, and
 * where their frames get memory. Runner supplies the routine bodies and records either frame
 * numbers in marks or text in the TestWorld journal. A test starts a body through startRoutine(),
 * which runs it up to its first wait, and then steps the world with frames(). Fixture worlds
 * advance 0.1 s per frame, the basis of the expected frame numbers.
 */
#include <gtest/gtest.h>

#include "tests/core/TestWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// Runs routines of the tests' own making and records the frame at which each step ran.
class Runner : public Component {
 public:
  explicit Runner(TestWorld& t) : t(t) {}
  TestWorld& t;
  std::vector<std::uint64_t> marks;

  void mark() { marks.push_back(t.frame()); }

  // Leaves two marks, one at the start and one after the wait, so a marks size of 1 means it is
  // still waiting.
  Routine waitGame(float seconds) {
    mark();
    co_await waitSeconds(seconds);
    mark();
  }
  Routine waitReal(float seconds) {
    mark();
    co_await waitRealSeconds(seconds);
    mark();
  }
  Routine waitFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      mark();
    }
  }
  Routine loopForever() {
    for (;;) {
      co_await nextFrame();
      mark();
    }
  }
  // A negative duration skips the wait altogether, so the body ends within its first step. The
  // name is taken by value, so the routine keeps its own copy across the wait.
  Routine child(float seconds, std::string name) {
    t.note(name + " begins");
    if (seconds >= 0) co_await waitSeconds(seconds);
    t.note(name + " ends");
  }
  Routine parent(float childSeconds) {
    t.note("parent begins");
    co_await child(childSeconds, "child");
    t.note("parent resumes");
  }
  Routine waitOn(RoutineHandle other) {
    co_await other;
    t.note("waiter resumes");
  }
  // The stop request does not interrupt the running body. It goes on to its next co_await and is
  // not resumed from there.
  Routine stopsItself() {
    t.note("before stop");
    stopAllRoutines();
    t.note("after stop, same step");
    co_await nextFrame();
    t.note("never");
  }
};

// Members are built in the order written: the object needs the world, and the runner needs both.
struct Fixture {
  TestWorld t{0.1};
  GameObject& object = t.world->createObject("runner");
  Runner& runner = object.addComponent<Runner>(t);
};
}  // namespace

TEST(Routines, BodyRunsAtOnceUpToTheFirstWait) {
  Fixture f;
  f.runner.startRoutine(f.runner.waitGame(1.0f));
  EXPECT_EQ(f.runner.marks, (std::vector<std::uint64_t>{0}));
}

// Each case starts at 0.1 s, after frame 1. A 0.3 s wait ends at 0.4 s, which is frame 4. A 0.25 s
// wait ends at 0.35 s: frame 3 is at 0.3 s, too early, so it also resumes on frame 4.
TEST(Routines, EachWaitResumesOnTheRightFrame) {
  struct Case {
    const char* name;
    float seconds;
    bool real;
    std::uint64_t expectedFrame;  // started between frames 1 and 2 at t = 0.1 s; 0.1 s per frame
  };
  const Case cases[] = {
      {"zero game seconds: next frame", 0.0f, false, 2},
      {"negative game seconds: next frame", -1.0f, false, 2},
      {"0.3 game seconds", 0.3f, false, 4},
      {"0.25 game seconds: first frame at or past the end", 0.25f, false, 4},
      {"0.3 real seconds", 0.3f, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.t.frames(1);
    f.runner.startRoutine(c.real ? f.runner.waitReal(c.seconds) : f.runner.waitGame(c.seconds));
    f.t.frames(5);
    ASSERT_EQ(f.runner.marks.size(), 2u);
    EXPECT_EQ(f.runner.marks[1], c.expectedFrame);
  }
}

TEST(Routines, NextFrameResumesOncePerFrame) {
  Fixture f;
  f.t.frames(1);
  f.runner.startRoutine(f.runner.waitFrames(3));
  f.t.frames(5);
  EXPECT_EQ(f.runner.marks, (std::vector<std::uint64_t>{2, 3, 4}));
}

TEST(Routines, GameWaitsHoldAtTimeScaleZeroAndRealWaitsGoOn) {
  Fixture f;
  f.t.frames(1);
  f.runner.startRoutine(f.runner.waitGame(0.2f));
  auto& realRunner = f.t.world->createObject("real").addComponent<Runner>(f.t);
  realRunner.startRoutine(realRunner.waitReal(0.2f));
  // Set after both routines have started at 0.1 s. The real wait ends at 0.3 s on frame 3. The
  // game wait stands still up to frame 11, then needs two more frames for its 0.2 s and resumes on
  // frame 13.
  f.t.world->setTimeScale(0.0f);
  f.t.frames(10);
  EXPECT_EQ(f.runner.marks.size(), 1u);
  ASSERT_EQ(realRunner.marks.size(), 2u);
  EXPECT_EQ(realRunner.marks[1], 3u);
  f.t.world->setTimeScale(1.0f);
  f.t.frames(2);
  ASSERT_EQ(f.runner.marks.size(), 2u);
  EXPECT_EQ(f.runner.marks[1], 13u);
}

TEST(Routines, WaitingOnARoutineResumesInTheSameFrameItEnds) {
  Fixture f;
  f.t.frames(1);
  f.runner.startRoutine(f.runner.parent(0.2f));
  EXPECT_EQ(f.t.journal, (std::vector<std::string>{"parent begins", "child begins"}));
  f.t.frames(1);
  EXPECT_EQ(f.t.journal.size(), 2u);
  f.t.frames(1);  // frame 3 reaches 0.3 s
  EXPECT_EQ(f.t.journal,
            (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routines, WaitingOnARoutineThatEndedInItsFirstStepGoesOnAtOnce) {
  Fixture f;
  f.runner.startRoutine(f.runner.parent(-1.0f));  // negative: the child never waits
  EXPECT_EQ(f.t.journal,
            (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routines, WaitingOnAStartedHandleAndOnAStoppedOne) {
  Fixture f;
  RoutineHandle worker = f.runner.startRoutine(f.runner.child(0.2f, "worker"));
  f.runner.startRoutine(f.runner.waitOn(worker));
  f.t.frames(1);
  // One frame of 0.1 s leaves the worker's 0.2 s wait unfinished. The waiter resumes inside this
  // call, without another frame.
  f.runner.stopRoutine(worker);  // ends it: the waiter goes on
  EXPECT_EQ(f.t.journal.back(), "waiter resumes");
  EXPECT_FALSE(f.runner.isRoutineRunning(worker));

  f.t.journal.clear();
  f.runner.startRoutine(f.runner.waitOn(worker));  // already ended
  EXPECT_EQ(f.t.journal, (std::vector<std::string>{"waiter resumes"}));
}

TEST(Routines, StopOneAndStopAll) {
  Fixture f;
  RoutineHandle a = f.runner.startRoutine(f.runner.loopForever());
  RoutineHandle b = f.runner.startRoutine(f.runner.loopForever());
  f.t.frames(2);
  // Two loops over two frames give four marks. With one stopped, the next frame adds a single
  // mark, and after stopping all the total stays at five.
  EXPECT_EQ(f.runner.marks.size(), 4u);
  f.runner.stopRoutine(a);
  f.t.frames(1);
  EXPECT_EQ(f.runner.marks.size(), 5u);
  EXPECT_FALSE(f.runner.isRoutineRunning(a));
  EXPECT_TRUE(f.runner.isRoutineRunning(b));
  f.runner.stopAllRoutines();
  f.t.frames(2);
  EXPECT_EQ(f.runner.marks.size(), 5u);
  EXPECT_EQ(f.t.world->scheduler().runningCount(), 0u);
}

TEST(Routines, StoppingFromInsideTakesEffectAtTheNextWait) {
  Fixture f;
  f.runner.startRoutine(f.runner.stopsItself());
  f.t.frames(2);
  EXPECT_EQ(f.t.journal, (std::vector<std::string>{"before stop", "after stop, same step"}));
  EXPECT_EQ(f.t.world->scheduler().runningCount(), 0u);
}

TEST(Routines, StopAllDoesNotResumeAWaiterOfTheSameOwner) {
  Fixture f;
  f.runner.startRoutine(f.runner.parent(5.0f));
  // The parent waits on the child and both belong to this runner. Unlike stopping a single
  // routine, this must end the waiter too and not let "parent resumes" through.
  f.runner.stopAllRoutines();
  EXPECT_EQ(f.t.journal, (std::vector<std::string>{"parent begins", "child begins"}));
}

TEST(Routines, EndWithTheirOwnerAndOnDeactivation) {
  Fixture f;
  f.runner.startRoutine(f.runner.loopForever());
  f.t.frames(1);
  // Deactivation ends the routine at once: the running count is zero before another frame runs.
  f.object.setActive(false);
  EXPECT_EQ(f.t.world->scheduler().runningCount(), 0u);
  f.object.setActive(true);
  f.t.frames(2);
  EXPECT_EQ(f.runner.marks.size(), 1u);  // not resumed by re-activation

  f.runner.startRoutine(f.runner.loopForever());
  // Destruction waits for the end of the frame, so here the count is checked after running one.
  f.t.world->destroy(f.object);
  f.t.frames(1);
  EXPECT_EQ(f.t.world->scheduler().runningCount(), 0u);
}

TEST(Routines, RefusedOnAnInactiveObject) {
  Fixture f;
  f.object.setActive(false);
  LogCapture log;
  RoutineHandle h = f.runner.startRoutine(f.runner.loopForever());
  EXPECT_TRUE(h.empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not active"));
}

TEST(Routines, DisablingTheComponentKeepsThemRunning) {
  Fixture f;
  f.runner.startRoutine(f.runner.waitFrames(2));
  // Disables the component while its object stays active; it is the object's state that ends
  // routines.
  f.runner.setEnabled(false);
  f.t.frames(2);
  EXPECT_EQ(f.runner.marks.size(), 2u);
}

// The scheduler's list of free records has room for every record it made: a frame in which more
// routines than ever end at once does not grow it.
TEST(Routines, ManyRoutinesEndingInOneFrameAllocateNothing) {
  Fixture f;
  for (int i = 0; i < 100; ++i) f.runner.startRoutine(f.runner.waitFrames(1));
  // Room for the marks is set aside before the count is read, so that growth of this vector is not
  // mistaken for an allocation by the scheduler.
  f.runner.marks.reserve(1000);
  std::size_t before = engine::test::allocationCount();
  f.t.frames(1);  // all hundred end in this frame
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
  EXPECT_EQ(f.runner.marks.size(), 100u);
}

TEST(RoutinePool, EachWorldKeepsItsRoutinesFramesAndReusesThem) {
  Fixture a, b;
  for (int i = 0; i < 3; ++i) a.runner.startRoutine(a.runner.waitFrames(1));
  // Each body is suspended at its first wait, and its frame stays live until the routine ends.
  EXPECT_EQ(a.t.world->routinePool().liveFrames(), 3u);
  EXPECT_EQ(b.t.world->routinePool().liveFrames(), 0u) << "the other world's pool is not touched";
  const std::size_t carved = a.t.world->routinePool().carvedBytes();
  EXPECT_GT(carved, 0u);
  a.t.frames(1);
  EXPECT_EQ(a.t.world->routinePool().liveFrames(), 0u);
  // The same number and kind of routines as before must fit into the blocks just given back,
  // leaving the carved total unchanged.
  for (int i = 0; i < 3; ++i) a.runner.startRoutine(a.runner.waitFrames(1));
  EXPECT_EQ(a.t.world->routinePool().carvedBytes(), carved) << "the ended routines' blocks are taken again";
  EXPECT_EQ(b.t.world->routinePool().carvedBytes(), 0u);
}

TEST(RoutinePool, PastItsBytesFramesComeFromTheHeapAndStillRun) {
  WorldLimits limits;
  // Too little for even one of these routines: no pool frame is live below, and both starts count
  // as a limit hit.
  limits.routineFrameBytes = 512;
  World world(std::make_unique<ManualClock>(0.1), nullptr, limits);
  // Runner needs a TestWorld for its marks. This one is never stepped, so the frame numbers
  // recorded mean nothing here and only their count is checked.
  TestWorld journal;
  Runner& runner = world.createObject("runner").addComponent<Runner>(journal);
  LogCapture log;
  runner.startRoutine(runner.waitGame(0.15f));
  runner.startRoutine(runner.waitGame(0.15f));
  EXPECT_EQ(world.routinePool().liveFrames(), 0u);
  // At 0.1 s a frame, the 0.15 s waits are over on the second frame; the third is spare.
  for (int i = 0; i < 3; ++i) world.runFrame();
  EXPECT_EQ(runner.marks.size(), 4u) << "both ran to their end";
  EXPECT_EQ(world.limitHits()[static_cast<std::size_t>(Capacity::RoutineFrameBytes)], 2u);
  // Two hits but one warning: the message is not repeated for each frame that goes to the heap.
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}
