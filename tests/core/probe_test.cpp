/*
 * Checks the counters that measure calls, items and seconds for named sections of work. A
 * ProbeScope reports to the Probes object it is given, but only while that object is enabled, and
 * each world has a Probes of its own. The routine tests use a component with three waits as a
 * known amount of work.
 */
#include "core/Probe.h"

#include <gtest/gtest.h>

#include "core/Routine.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
class ThreeSteps : public Component {
 public:
  void begin() { startRoutine(steps()); }

 private:
  // Three waits split the body into four runs: the one up to the first wait and one after each
  // wait.
  Routine steps() {
    for (int i = 0; i < 3; ++i) co_await nextFrame();
  }
};

// Turns the probes off again when it leaves scope, also when a test returns early.
struct ProbesOn {
  explicit ProbesOn(Probes& probes) : probes(probes) { probes.setEnabled(true); }
  ~ProbesOn() { probes.setEnabled(false); }
  Probes& probes;
};
}  // namespace

TEST(ProbeTest, CountsCallsAndItemsOnlyWhileEnabledAndTimesNestedScopesOnce) {
  Probes probes;
  { ProbeScope off(probes, ProbeSection::RosterQuery); }
  EXPECT_EQ(probes.totals(ProbeSection::RosterQuery).calls, 0u);

  ProbesOn on(probes);
  {
    ProbeScope outer(probes, ProbeSection::RosterQuery);
    outer.addItems(2);
    {
      // A nested scope of the same section still counts as a call and adds its items: 2 calls, and
      // 2 + 1 = 3 items.
      ProbeScope inner(probes, ProbeSection::RosterQuery);
      inner.addItems(1);
    }
    ProbeScope other(probes, ProbeSection::PhysicsQuery);
  }
  const ProbeTotals& roster = probes.totals(ProbeSection::RosterQuery);
  EXPECT_EQ(roster.calls, 2u);
  EXPECT_EQ(roster.items, 3u);
  EXPECT_GE(roster.seconds, 0.0);
  EXPECT_EQ(probes.totals(ProbeSection::PhysicsQuery).calls, 1u);
  EXPECT_EQ(probes.totals(ProbeSection::Navigation).calls, 0u);
}

TEST(ProbeTest, EveryRoutineResumeIsCountedTheFirstRunIncluded) {
  TestWorld t;
  auto& c = t.world->createObject("stepper").addComponent<ThreeSteps>();
  ProbesOn on(t.world->probes());
  c.begin();  // runs up to its first wait
  // Five frames are more than the three waits need, so the count stops at four because the routine
  // has ended.
  t.frames(5);
  const ProbeTotals& resumes = t.world->probes().totals(ProbeSection::RoutineResume);
  EXPECT_EQ(resumes.items, 4u);
  EXPECT_EQ(resumes.calls, 4u);
}

TEST(ProbeTest, EachWorldMeasuresOnlyItsOwnWork) {
  TestWorld measured;
  TestWorld other;
  // Both routines make their first run before probing is turned on, which leaves three resumes to
  // count instead of four.
  measured.world->createObject("stepper").addComponent<ThreeSteps>().begin();
  other.world->createObject("stepper").addComponent<ThreeSteps>().begin();
  ProbesOn on(measured.world->probes());
  measured.frames(5);
  other.frames(5);
  EXPECT_EQ(measured.world->probes().totals(ProbeSection::RoutineResume).calls, 3u);
  EXPECT_EQ(other.world->probes().totals(ProbeSection::RoutineResume).calls, 0u)
      << "probing one game leaves the other unmeasured";
}
