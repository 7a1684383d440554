#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "nav/NavAgent.h"
#include "nav/NavCrowd.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "tests/core/TestWorld.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;
using namespace engine::test;
using Call = NavCrowd::Call;

namespace {
struct CrowdRig {
  std::vector<Call> log;  // before the world: agents leaving at its end still record
  TestWorld t;
  Navigation& nav = t.world->service<Navigation>();

  CrowdRig() {
    log.reserve(4096);
    nav.setCrowdLog(&log);
    nav.setMesh(*NavMesh::build(smallLevel(), smallLevelSettings()));
  }
  NavAgent& spawn(Vec3 at) {
    GameObject& object = t.world->createObject("Deer");
    object.transform().setPosition(at);
    return object.addComponent<NavAgent>();
  }
};

// Applies a log to another crowd, as a replay would.
void replay(const std::vector<Call>& log, NavCrowd& crowd) {
  for (const Call& c : log) {
    Vec3 snapped;
    switch (c.kind) {
      case Call::Kind::Add: ASSERT_EQ(crowd.add(c.point, c.params), c.index); break;
      case Call::Kind::Remove: crowd.remove(c.index); break;
      case Call::Kind::SetParams: crowd.setParams(c.index, c.params); break;
      case Call::Kind::RequestTarget: crowd.requestTarget(c.index, c.point, c.extents, snapped); break;
      case Call::Kind::ClearTarget: crowd.clearTarget(c.index); break;
      case Call::Kind::Halt: crowd.halt(c.index); break;
      case Call::Kind::Update: crowd.update(c.seconds); break;
    }
  }
}
}  // namespace

// The log holds everything that changed the crowd: replayed into a fresh crowd on the same mesh
// it puts every agent exactly where ours are.
TEST(NavCrowdLogTest, AReplayOfTheLogReproducesTheAgentsExactly) {
  CrowdRig rig;
  NavAgent& a = rig.spawn({-12, 0, 0});
  NavAgent& b = rig.spawn({-12, 0, 4});
  NavAgent& c = rig.spawn({12, 0, -6});
  a.setDestination({12, 0, 0});
  b.setDestination({12, 0, 4});
  c.setDestination({-12, 0, -6});
  rig.t.frames(40);
  b.stop();
  c.setSpeed(1.5f);
  rig.t.frames(20);
  b.resume();
  c.resetPath();
  a.warp({-10, 0, -10});
  a.setDestination({10, 0, 10});
  rig.t.frames(40);
  c.setEnabled(false);
  rig.t.frames(5);

  ASSERT_FALSE(rig.log.empty());
  EXPECT_EQ(rig.log.front().kind, Call::Kind::Add);
  int updates = 0, removes = 0;
  for (const Call& call : rig.log) {
    updates += call.kind == Call::Kind::Update;
    removes += call.kind == Call::Kind::Remove;
    if (call.kind == Call::Kind::Update) {
      EXPECT_FLOAT_EQ(call.seconds, 1.0f / 60.0f);
    }
  }
  EXPECT_EQ(updates, 105);
  EXPECT_EQ(removes, 2) << "the warp and the disable";

  NavCrowd bare;
  ASSERT_TRUE(bare.init(*rig.nav.mesh(), rig.nav.crowdSettings()));
  replay(rig.log, bare);
  int slotA = -1, slotB = -1;
  for (const Call& call : rig.log) {
    if (call.kind != Call::Kind::Add) continue;
    if (call.point == Vec3(-12, 0, 4)) slotB = call.index;
    if (call.point == Vec3(-10, 0, -10)) slotA = call.index;
  }
  ASSERT_GE(slotA, 0);
  ASSERT_GE(slotB, 0);
  EXPECT_EQ(bare.position(slotA), a.transform().position());
  EXPECT_EQ(bare.position(slotB), b.transform().position());
}

TEST(NavCrowdLogTest, RequestsWaitForTheirPathsUntilTheCrowdHasStepped) {
  CrowdRig rig;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 12; ++i)
    agents.push_back(&rig.spawn({-14.0f, 0, -15.0f + 2.5f * static_cast<float>(i)}));
  rig.t.frames(1);
  EXPECT_EQ(rig.nav.agentsWaitingForPath(), 0);
  for (NavAgent* agent : agents) agent->setDestination({14, 0, 0});
  EXPECT_EQ(rig.nav.agentsWaitingForPath(), 12);
  rig.t.frames(30);
  EXPECT_EQ(rig.nav.agentsWaitingForPath(), 0);
  rig.nav.setCrowdLog(nullptr);
  const std::size_t recorded = rig.log.size();
  rig.t.frames(3);
  EXPECT_EQ(rig.log.size(), recorded) << "no more recording once the log is taken away";
}

namespace {
int slotAddedAt(const std::vector<Call>& log, Vec3 at) {
  for (const Call& call : log)
    if (call.kind == Call::Kind::Add && call.point == at) return call.index;
  return -1;
}

// The avoidance changes told to the crowd from `from` on: (slot, coarse) in order.
std::vector<std::pair<int, bool>> avoidanceChanges(const std::vector<Call>& log, std::size_t from) {
  std::vector<std::pair<int, bool>> changes;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].kind == Call::Kind::SetParams)
      changes.emplace_back(log[i].index, log[i].params.coarseAvoidance);
  }
  return changes;
}
}  // namespace

// Detail where it is seen: agents farther than the focus's distance steer coarsely, nearer ones
// fully; one just past the line keeps what it had, and without a focus every agent steers fully.
TEST(NavCrowdLogTest, AgentsFarFromTheFocusSteerCoarselyAndChangeOverPastTheLine) {
  CrowdRig rig;
  const Vec3 nearAt{-12, 0, 0}, edgeAt{-12, 0, 8.5f}, farAt{12, 0, 0};
  rig.spawn(nearAt);
  rig.spawn(edgeAt);  // 8.5 m from the first focus: within a tenth of its 8 m
  rig.spawn(farAt);
  rig.t.frames(1);
  const int nearSlot = slotAddedAt(rig.log, nearAt), edgeSlot = slotAddedAt(rig.log, edgeAt),
            farSlot = slotAddedAt(rig.log, farAt);
  ASSERT_TRUE(nearSlot >= 0 && edgeSlot >= 0 && farSlot >= 0);
  using Changes = std::vector<std::pair<int, bool>>;
  EXPECT_EQ(avoidanceChanges(rig.log, 0), Changes{}) << "no focus: all full";

  struct Step {
    const char* what;
    bool focus;
    Vec3 at;
    Changes expected;
  };
  const Step steps[] = {
      {"focus on the first", true, nearAt, {{farSlot, true}}},
      {"the same focus", true, nearAt, {}},
      {"focus on the far one", true, farAt, {{nearSlot, true}, {edgeSlot, true}, {farSlot, false}}},
      {"no focus", false, {}, {{nearSlot, false}, {edgeSlot, false}}},
  };
  for (const Step& step : steps) {
    if (step.focus) {
      rig.nav.setFocus(step.at, 8.0f);
    } else {
      rig.nav.clearFocus();
    }
    const std::size_t from = rig.log.size();
    rig.t.frames(1);
    EXPECT_EQ(avoidanceChanges(rig.log, from), step.expected) << step.what;
  }
}

// Asking again for the destination an agent is already walking to keeps its path: no new request
// reaches the crowd, whose path search would start over. A new destination, or the same one once
// the agent has arrived, is requested.
TEST(NavCrowdLogTest, TheSameDestinationAgainMakesNoNewRequest) {
  CrowdRig rig;
  NavAgent& agent = rig.spawn({-12, 0, 0});
  rig.t.frames(1);
  auto requests = [&] {
    int n = 0;
    for (const Call& call : rig.log) n += call.kind == Call::Kind::RequestTarget;
    return n;
  };
  const Vec3 there{-6, 0, 0}, further{-6, 0, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(agent.setDestination(there));
    rig.t.frames(1);
  }
  EXPECT_EQ(requests(), 1);
  EXPECT_TRUE(agent.setDestination(further));
  EXPECT_EQ(requests(), 2);
  for (int i = 0; i < 600 && agent.hasPath(); ++i) rig.t.frames(1);
  ASSERT_FALSE(agent.hasPath()) << "arrived";
  EXPECT_TRUE(agent.setDestination(further));
  EXPECT_EQ(requests(), 3);
  EXPECT_TRUE(agent.hasPath());
}
