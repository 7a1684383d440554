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
  Routine steps() {
    for (int i = 0; i < 3; ++i) co_await nextFrame();
  }
};

struct ProbesOn {
  ProbesOn() {
    Probes::reset();
    Probes::setEnabled(true);
  }
  ~ProbesOn() {
    Probes::setEnabled(false);
    Probes::reset();
  }
};
}  // namespace

TEST(ProbeTest, CountsCallsAndItemsOnlyWhileEnabledAndTimesNestedScopesOnce) {
  Probes::reset();
  { ProbeScope off(ProbeSection::RosterQuery); }
  EXPECT_EQ(Probes::totals(ProbeSection::RosterQuery).calls, 0u);

  ProbesOn on;
  {
    ProbeScope outer(ProbeSection::RosterQuery);
    outer.addItems(2);
    {
      ProbeScope inner(ProbeSection::RosterQuery);
      inner.addItems(1);
    }
    ProbeScope other(ProbeSection::PhysicsQuery);
  }
  const ProbeTotals& roster = Probes::totals(ProbeSection::RosterQuery);
  EXPECT_EQ(roster.calls, 2u);
  EXPECT_EQ(roster.items, 3u);
  EXPECT_GE(roster.seconds, 0.0);
  EXPECT_EQ(Probes::totals(ProbeSection::PhysicsQuery).calls, 1u);
  EXPECT_EQ(Probes::totals(ProbeSection::Navigation).calls, 0u);
}

TEST(ProbeTest, EveryRoutineResumeIsCountedTheFirstRunIncluded) {
  TestWorld t;
  auto& c = t.world->createObject("stepper").addComponent<ThreeSteps>();
  ProbesOn on;
  c.begin();  // runs up to its first wait
  t.frames(5);
  const ProbeTotals& resumes = Probes::totals(ProbeSection::RoutineResume);
  EXPECT_EQ(resumes.items, 4u);
  EXPECT_EQ(resumes.calls, 4u);
}
