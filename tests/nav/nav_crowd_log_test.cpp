#include <gtest/gtest.h>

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
