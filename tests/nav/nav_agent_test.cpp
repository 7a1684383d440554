/*
 * Steps NavAgent components through the small level and checks how they walk, brake, turn, stop
 * and get refused. The fixture gives the world's Navigation service a mesh before any agent is
 * spawned; an agent joins the crowd as its component is added, and its transform then moves as
 * t.frames() runs. Tests read the result from the transform, the velocity and the path state.
 * Where the mesh must come late or be replaced, a test builds its own world instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/Log.h"
#include "nav/NavAgent.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "tests/core/TestWorld.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;
using namespace engine::test;

namespace {
constexpr float kDt = 1.0f / 60.0f;  // TestWorld's frame
// On the line z = 0, each 9 m from the nearer wall of the box, so a walk between them is a detour.
constexpr Vec3 kWest{-12.0f, 0.0f, 0.0f};
constexpr Vec3 kEast{12.0f, 0.0f, 0.0f};

// Frames until the agent has no path, at most limit; the count, or -1.
int walkUntilArrived(TestWorld& t, NavAgent& agent, int limit) {
  // The frame comes before the check, so the smallest answer is 1. An agent without a path also
  // gives 1, so make sure it has one before calling.
  for (int frame = 1; frame <= limit; ++frame) {
    t.frames(1);
    if (!agent.hasPath()) return frame;
  }
  return -1;
}

// Holds one world per test with the small level's mesh already set, so a spawned agent can join at
// once.
class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() { nav.setMesh(*NavMesh::build(smallLevel(), smallLevelSettings())); }

  NavAgent& spawn(Vec3 at, std::string name = "Deer") {
    GameObject& object = t.world->createObject(std::move(name));
    // The position has to be set before the component is added, because the agent joins the mesh
    // where its object stands at that moment.
    object.transform().setPosition(at);
    return object.addComponent<NavAgent>();
  }
  int walk(NavAgent& agent, int limit) { return walkUntilArrived(t, agent, limit); }

  TestWorld t;
  // Must stay declared after t: members are initialised in that order, and this one reads t.world.
  Navigation& nav = t.world->service<Navigation>();
};
}  // namespace

TEST_F(NavAgentTest, WalksRoundTheObstacleWithinItsSpeedAndAcceleration) {
  struct Gait {
    const char* name;
    float speed;         // metres per second
    float acceleration;  // metres per second squared
    float stopping;      // metres
  };
  // The sprint brakes over 9 * 9 / (2 * 30) = 1.35 m, more than its 1 m stopping distance, so it
  // must slow down before it gets that near. The last gait has no stopping distance and must reach
  // the point itself.
  const Gait gaits[] = {
      {"walk", 3.5f, 8.0f, 0.5f},
      {"slow start", 2.0f, 1.5f, 0.5f},
      {"sprint", 9.0f, 30.0f, 1.0f},
      {"all the way", 3.5f, 8.0f, 0.0f},
  };
  for (const Gait& g : gaits) {
    SCOPED_TRACE(g.name);
    NavAgent& agent = spawn(kWest);
    agent.setSpeed(g.speed);
    agent.setAcceleration(g.acceleration);
    agent.setStoppingDistance(g.stopping);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(kEast));

    Vec3 lastPosition = agent.transform().position();
    Vec3 lastVelocity = agent.velocity();
    float widest = 0.0f;
    float closestToBox = 1e9f;
    bool remainingChecked = false;
    int frames = 0;
    // Straight, 24 m; round the box, about 28 m. Twice that at full speed, plus the start and end.
    const int limit = static_cast<int>((56.0f / g.speed + g.speed / g.acceleration + 3.0f) / kDt);
    // For the walk the limit is (16 + 0.4375 + 3) s * 60 = 1166 frames. Running into it leaves the
    // path in place, which the check after the loop reports.
    while (agent.hasPath() && frames < limit) {
      t.frames(1);
      ++frames;
      Vec3 position = agent.transform().position();
      Vec3 velocity = agent.velocity();
      ASSERT_LE(math::magnitude(velocity), g.speed + 1e-3f) << "frame " << frames;
      // Measured from the ground covered, apart from the velocity the agent reports, so a jump in
      // position is caught even when the reported speed is legal.
      ASSERT_LE(math::distance(position, lastPosition) / kDt, g.speed + 1e-2f) << "frame " << frames;
      // The difference is taken between vectors, so changes of direction at the box's corners
      // count as acceleration too. At 8 m/s^2 one frame allows about 0.133 m/s.
      ASSERT_LE(math::distance(velocity, lastVelocity), g.acceleration * kDt + 1e-3f) << "frame " << frames;
      ASSERT_FALSE(insideBox(position, 0.25f))
          << "frame " << frames << " at " << position.x << ", " << position.z;
      EXPECT_NEAR(position.y, 0.0f, 0.05f);
      widest = std::max(widest, std::abs(position.z));
      // Beside the box, where |x| < 3, this is the gap to its end wall at |z| = 5: a |z| of 5.6
      // gives 0.6. Elsewhere the huge value leaves the minimum alone.
      closestToBox = std::min(closestToBox, std::abs(position.x) < 3.0f ? std::abs(position.z) - 5.0f : 1e9f);
      // Ten frames in, even the sprint has covered less than 1.5 m, so nearly the whole detour
      // still lies ahead.
      if (frames == 10 && agent.hasPath()) {
        // The path, not the straight line: it must go round the box's end.
        EXPECT_GT(agent.remainingDistance(), 26.0f);
        EXPECT_LT(agent.remainingDistance(), 32.0f);
        remainingChecked = true;
      }
      lastPosition = position;
      lastVelocity = velocity;
    }
    EXPECT_FALSE(agent.hasPath()) << "did not arrive in " << limit << " frames";
    // Without this, an agent that lost its path before frame 10 would skip the distance check
    // unnoticed.
    EXPECT_TRUE(remainingChecked);
    // Arrival is at the stopping distance, give or take a frame's walk, not short of it or past it.
    const float arrivedAt = distanceXZ(agent.transform().position(), kEast);
    // For the sprint the two bounds are 1.1 m and 1.0 - 0.15 - 0.05 = 0.8 m. With a stopping
    // distance of 0 the lower one is negative and always holds.
    EXPECT_LE(arrivedAt, g.stopping + 0.1f);
    EXPECT_GE(arrivedAt, g.stopping - g.speed * kDt - 0.05f);
    EXPECT_GT(widest, 5.0f) << "went round the box";
    EXPECT_GT(closestToBox, 0.25f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Arrived agents brake to a halt instead of coasting on.
    t.frames(90);
    EXPECT_LT(math::magnitude(agent.velocity()), 1e-3f);
    EXPECT_LE(distanceXZ(agent.transform().position(), kEast), g.stopping + 0.3f);
    // Each gait starts from the same place, so the finished agent goes first, and a frame passes
    // for the removal to take effect.
    t.world->destroy(agent.gameObject());
    t.frames(1);
  }
}

TEST_F(NavAgentTest, StopHaltsAtOnceAndResumeWalksOn) {
  NavAgent& agent = spawn(kWest);
  ASSERT_TRUE(agent.setDestination(kEast));
  t.frames(60);
  ASSERT_GT(math::magnitude(agent.velocity()), 3.0f);

  agent.stop();
  EXPECT_TRUE(agent.isStopped());
  // Read before any frame has run: stop() clears the velocity itself and does not brake under the
  // acceleration limit.
  EXPECT_EQ(math::magnitude(agent.velocity()), 0.0f);
  t.frames(1);
  const Vec3 held = agent.transform().position();
  const float remaining = agent.remainingDistance();
  t.frames(120);
  EXPECT_LT(math::distance(agent.transform().position(), held), 1e-4f);
  EXPECT_LT(math::magnitude(agent.velocity()), 1e-4f);
  EXPECT_TRUE(agent.hasPath()) << "a stopped agent keeps its path";
  EXPECT_NEAR(agent.remainingDistance(), remaining, 1e-3f);

  agent.resume();
  EXPECT_FALSE(agent.isStopped());
  t.frames(30);
  EXPECT_GT(math::distance(agent.transform().position(), held), 1.0f);
  // 900 frames are 15 s, room for about 52 m at 3.5 m/s against a route of some 28 m.
  EXPECT_GT(walk(agent, 900), 0);
  EXPECT_LE(distanceXZ(agent.transform().position(), kEast), 0.1f);
}

TEST_F(NavAgentTest, ADestinationInsideTheObstacleGoesToTheNearestReachablePoint) {
  // 2 m from the box's +x wall, 4 m from its -x wall: the nearest reachable point is east of it.
  NavAgent& agent = spawn(kWest);
  agent.setStoppingDistance(0.2f);
  ASSERT_TRUE(agent.setDestination({1.0f, 0.0f, 0.0f}));
  // destination() gives the point the agent really heads for, not the one asked for. The wall is
  // at x = 3 and the mesh ends about half a metre before it.
  EXPECT_NEAR(agent.destination().x, 3.5f, 0.35f);
  EXPECT_NEAR(agent.destination().z, 0.0f, 0.1f);
  ASSERT_GT(walk(agent, 900), 0);
  const Vec3 at = agent.transform().position();
  EXPECT_LE(distanceXZ(at, agent.destination()), 0.3f);
  EXPECT_FALSE(insideBox(at));

  // Nothing of the mesh within the search extents: refused, the agent stays.
  EXPECT_FALSE(agent.setDestination({60.0f, 0.0f, 60.0f}));
  EXPECT_FALSE(agent.hasPath());
  NavCrowdSettings narrow;
  // Searching 1 m round the centre stays inside the box, which reaches 3 m in x and 5 m in z. The
  // point at z = 5.8 is 0.8 m past the end wall and so finds the mesh.
  narrow.destinationSearchExtents = {1.0f, 1.0f, 1.0f};
  nav.setCrowdSettings(narrow);
  EXPECT_FALSE(agent.setDestination({0.0f, 0.0f, 0.0f})) << "the box is wider than the search";
  EXPECT_TRUE(agent.setDestination({0.0f, 0.0f, 5.8f}));
}

TEST_F(NavAgentTest, AnAgentOffTheMeshStaysPutAndSaysSoOnce) {
  const Vec3 places[] = {
      {0.0f, 0.0f, 0.0f},     // inside the box
      {-12.0f, 6.0f, 0.0f},   // in the air
      {60.0f, 0.0f, -60.0f},  // off the level
  };
  for (Vec3 at : places) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y << ", " << at.z);
    // Made before the spawn, so a warning given while joining is counted, and made anew for each
    // place, so the single warning expected below is per agent.
    LogCapture log;
    NavAgent& agent = spawn(at, "Stray");
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination(kEast));
    t.frames(30);
    // Exact equality on purpose: an agent off the mesh must not have its transform written, not
    // even snapped to the nearest ground.
    EXPECT_EQ(agent.transform().position(), at);
    EXPECT_EQ(agent.velocity(), math::kZero);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'Stray'"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not on the navigation mesh"));

    EXPECT_FALSE(agent.warp({0.0f, 0.0f, 1.0f})) << "still inside the box";
    // A successful warp also puts the agent on the mesh, so it takes a destination straight away
    // without being disabled and enabled. The refused warp before it does not spoil this.
    EXPECT_TRUE(agent.warp(kWest));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(math::distance(agent.transform().position(), kWest), 0.05f);
    EXPECT_TRUE(agent.setDestination(kEast));
    t.frames(30);
    EXPECT_GT(agent.transform().position().x, kWest.x + 0.5f);
    t.world->destroy(agent.gameObject());
    t.frames(1);
  }
}

TEST_F(NavAgentTest, TimeScaleZeroHoldsTheAgent) {
  NavAgent& agent = spawn(kWest);
  ASSERT_TRUE(agent.setDestination(kEast));
  t.frames(30);
  // Frames go on at scale 0, but the agent gets no time to walk in. Unlike disabling, this keeps
  // its path, so it walks on without a new destination.
  t.world->setTimeScale(0.0f);
  t.frames(1);  // this frame's step was taken at the old scale
  const Vec3 held = agent.transform().position();
  t.frames(60);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_TRUE(agent.hasPath());
  t.world->setTimeScale(1.0f);
  t.frames(30);
  EXPECT_GT(math::distance(agent.transform().position(), held), 0.5f);
}

TEST_F(NavAgentTest, ChangingSpeedMidWalkTakesHoldWithinTheAcceleration) {
  NavAgent& agent = spawn(kWest);
  ASSERT_TRUE(agent.setDestination(kEast));
  t.frames(60);
  agent.setSpeed(1.0f);
  // Down from 3.5 m/s at 8 m/s^2: a third of a second.
  t.frames(20);
  // Losing 2.5 m/s at 8 m/s^2 takes 18.75 frames, so after 20 the new limit must hold in each
  // further frame, without setDestination being called again.
  for (int i = 0; i < 60; ++i) {
    t.frames(1);
    ASSERT_LE(math::magnitude(agent.velocity()), 1.0f + 1e-3f);
  }
}

TEST_F(NavAgentTest, TheCrowdRefusesAgentsPastItsBudget) {
  NavCrowdSettings budget;
  budget.maxAgents = 2;
  nav.setCrowdSettings(budget);
  NavAgent& a = spawn(kWest, "A");
  NavAgent& b = spawn({-12.0f, 0.0f, 4.0f}, "B");
  // Starts after A and B have joined, so the warning it finds can only come from C's refusal.
  LogCapture log;
  NavAgent& c = spawn({-12.0f, 0.0f, -4.0f}, "C");
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(b.isOnNavMesh());
  EXPECT_FALSE(c.isOnNavMesh());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "crowd is full"));
  EXPECT_EQ(nav.agentCount(), 2);

  a.setEnabled(false);
  // A's place is free at once, and the count of 1 shows that C does not take it by itself.
  // Disabling and enabling C makes it try to join again.
  EXPECT_EQ(nav.agentCount(), 1);
  c.setEnabled(false);
  c.setEnabled(true);
  EXPECT_TRUE(c.isOnNavMesh());
  EXPECT_TRUE(c.setDestination(kEast));
  EXPECT_TRUE(b.setDestination(kEast));
  t.frames(30);
  EXPECT_GT(c.transform().position().x, -11.5f);
}

TEST_F(NavAgentTest, AgentsLeaveOnDisableOrDestroyAndRejoinWhereTheyStand) {
  NavAgent& a = spawn(kWest, "A");
  NavAgent& b = spawn({-12.0f, 0.0f, 6.0f}, "B");
  ASSERT_TRUE(a.setDestination(kEast));
  t.frames(60);
  EXPECT_EQ(nav.agentCount(), 2);

  a.setEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  // Leaving the crowd drops the path. Enabling the agent again puts it back on the mesh, but it
  // needs a new destination to walk.
  EXPECT_FALSE(a.hasPath());
  const Vec3 leftAt = a.transform().position();
  ASSERT_TRUE(b.setDestination({-12.0f, 0.0f, 12.0f}));
  t.frames(30);
  // The crowd kept stepping for B during these frames, so this shows that it no longer writes A's
  // transform.
  EXPECT_EQ(a.transform().position(), leftAt);
  EXPECT_GT(b.transform().position().z, 6.5f) << "the others still walk";
  a.setEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_LT(math::distance(a.transform().position(), leftAt), 0.05f);

  t.world->destroy(b.gameObject());
  // Destruction is counted after a frame, while setActive(false) below takes the agent out before
  // the next line runs.
  t.frames(1);
  EXPECT_EQ(nav.agentCount(), 1);
  a.gameObject().setActive(false);
  EXPECT_EQ(nav.agentCount(), 0);
}

TEST(NavAgentMesh, AnAgentWaitsForTheMeshAndRejoinsWhenItIsReplaced) {
  // Its own world instead of the fixture's, whose mesh would already be set when the agent is
  // added.
  TestWorld fresh;
  Navigation& empty = fresh.world->service<Navigation>();
  GameObject& object = fresh.world->createObject("Early");
  object.transform().setPosition(kWest);
  NavAgent& agent = object.addComponent<NavAgent>();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.setDestination(kEast));
  fresh.frames(5);

  empty.setMesh(*NavMesh::build(smallLevel(), smallLevelSettings()));
  // setMesh takes in the waiting agent at once: no frame has run since. The destination refused
  // earlier is not remembered and has to be given again.
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination(kEast));
  fresh.frames(60);
  const Vec3 before = object.transform().position();

  // A level with a wall where the agent is heading: it joins the new mesh where it stands, pathless.
  NavGeometry walled = smallLevel();
  // The wall runs from z = -20 to 20, the full depth of the ground, so no way round is left.
  walled.addBox({0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 40.0f}, NavGeometry::kObstacle);
  empty.setMesh(*NavMesh::build(walled, smallLevelSettings()));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(math::distance(object.transform().position(), before), 0.05f);
  EXPECT_TRUE(agent.setDestination(kEast));
  // At 3.5 m/s, 10 s is ample to reach the wall. A partial path that has been walked to its end
  // does not count as arrival: the agent keeps it and stands there.
  EXPECT_EQ(walkUntilArrived(fresh, agent, 600), -1) << "the wall cuts the level in two: it never arrives";
  EXPECT_TRUE(agent.isPathPartial());
  EXPECT_LT(distanceXZ(object.transform().position(), {-3.5f, 0.0f, 0.0f}), 0.5f) << "waits at the wall";
  EXPECT_LT(math::magnitude(agent.velocity()), 0.05f);
}

TEST(NavAgentDeathTest, LimitsOutOfRangeAreBugs) {
  TestWorld t;
  NavAgent& agent = t.world->createObject("Deer").addComponent<NavAgent>();
  // Each EXPECT_DEATH runs its statement in a child process, so the agent here is unchanged for
  // the next one.
  EXPECT_DEATH(agent.setSpeed(-1.0f), "speed is >= 0");
  // NaN fails every ordered comparison, so the check has to demand a good value; one that only
  // looked for a negative value would let NaN through.
  EXPECT_DEATH(agent.setAcceleration(NAN), "acceleration is >= 0");
  EXPECT_DEATH(agent.setRadius(0.0f), "radius is > 0");
  EXPECT_DEATH(agent.setAngularSpeed(NAN), "angular speed is >= 0");
  EXPECT_DEATH(agent.setAngularSpeed(-1.0f), "angular speed is >= 0");
  // Infinity satisfies the wording of the message but is refused as well: an angular speed must be
  // finite.
  EXPECT_DEATH(agent.setAngularSpeed(INFINITY), "angular speed is >= 0");
}

TEST_F(NavAgentTest, TurnsTowardItsVelocityWhileMovingAndLeavesAStoppedAgentAlone) {
  NavAgent& agent = spawn({-12.0f, 0.0f, 10.0f});
  // 90 degrees per second is 1.5 degrees per frame, so the quarter turn from north to east takes
  // about 60 frames. The first 12 are checked one by one, all during the turn.
  agent.setAngularSpeed(90.0f);
  Transform& body = agent.transform();
  ASSERT_TRUE(agent.setDestination({12.0f, 0.0f, 10.0f}));  // due east, nothing in the way

  float previousYaw = body.eulerAngles().y;
  for (int frame = 0; frame < 12; ++frame) {
    t.frames(1);
    float yaw = body.eulerAngles().y;
    // deltaAngle gives the short way round, so a yaw passing from 359 to 1 counts as 2 degrees,
    // not 358.
    EXPECT_LE(std::abs(math::deltaAngle(previousYaw, yaw)), 90.0f * kDt + 0.01f) << "frame " << frame;
    previousYaw = yaw;
    EXPECT_NEAR(body.eulerAngles().x, 0.0f, 0.01f);
    // A roll reported as 360 means upright too; fmod brings it to 0.
    EXPECT_NEAR(std::fmod(body.eulerAngles().z, 360.0f), 0.0f, 0.01f);
  }
  t.frames(120);
  EXPECT_NEAR(body.eulerAngles().y, 90.0f, 1.0f) << "faces east once turned";

  agent.stop();
  body.setEulerAngles({0.0f, 200.0f, 0.0f});  // someone else turns a stopped creature
  t.frames(30);
  EXPECT_NEAR(body.eulerAngles().y, 200.0f, 0.01f);

  agent.resume();
  // Set before a frame runs after resume(), so the agent has no chance to turn first. It is still
  // walking east here, with most of its 24 m ahead.
  agent.setAngularSpeed(0.0f);
  t.frames(30);
  EXPECT_NEAR(body.eulerAngles().y, 200.0f, 0.01f) << "an angular speed of 0 never turns";
}

// A walking agent that someone else turns (here tilted and facing north) turns on from where it was
// put, upright, at its angular speed: not from the facing it last gave itself.
TEST_F(NavAgentTest, AWalkingAgentTurnedBySomeoneElseTurnsOnFromThere) {
  NavAgent& agent = spawn({-12.0f, 0.0f, 10.0f});
  agent.setAngularSpeed(90.0f);
  Transform& body = agent.transform();
  ASSERT_TRUE(agent.setDestination({12.0f, 0.0f, 10.0f}));  // due east
  t.frames(60);
  ASSERT_NEAR(body.eulerAngles().y, 90.0f, 1.0f);
  body.setEulerAngles({20.0f, 0.0f, 0.0f});
  t.frames(1);
  // One frame's turn from north is 1.5 degrees. Going on from the facing it had before would give
  // a yaw near 90.
  EXPECT_NEAR(body.eulerAngles().y, 90.0f * kDt, 0.5f);
  // The tilt goes in a single frame; the angular speed limits only the yaw.
  EXPECT_NEAR(body.eulerAngles().x, 0.0f, 0.01f);
  t.frames(60);
  EXPECT_NEAR(body.eulerAngles().y, 90.0f, 1.0f);
}

// With a stopping distance an agent comes to rest there, braking on the way in, rather than
// reaching it at full speed and coasting on by its braking distance (here 1.35 m). Given an
// object, it keeps that distance from where the object is, not from where it was when told.
TEST_F(NavAgentTest, ComesToRestAtItsStoppingDistanceFromAPointOrAMovingObject) {
  constexpr float kStop = 1.5f;
  constexpr float kLine = -12.0f;  // clear of the box
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "an object that comes 4 m nearer meanwhile" : "a point");
    GameObject& prey = t.world->createObject("Prey");
    prey.transform().setPosition({15.0f, 0.0f, kLine});
    NavAgent& agent = spawn({-15.0f, 0.0f, kLine});
    agent.setSpeed(9.0f);
    agent.setAcceleration(30.0f);
    agent.setStoppingDistance(kStop);
    // The two overloads differ in what they hold on to: the object is followed as it moves, the
    // position stays where it was at the call.
    ASSERT_TRUE(moving ? agent.setDestination(prey) : agent.setDestination(prey.transform().position()));
    float nearest = 1e9f;
    for (int frame = 0; frame < 600; ++frame) {
      // Sixty steps of 4/60 m bring the prey from x = 15 to 11 in the first second. The agent has
      // over 20 m to run at 9 m/s, so the move is over before it arrives.
      if (moving && frame < 60)
        prey.transform().setPosition(prey.transform().position() - Vec3(4.0f * kDt, 0.0f, 0.0f));
      t.frames(1);
      // Kept for each frame, because an agent that overshot and came back would pass the final
      // distance check.
      nearest = std::min(nearest, distanceXZ(agent.transform().position(), prey.transform().position()));
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(math::magnitude(agent.velocity()), 1e-3f);
    EXPECT_NEAR(distanceXZ(agent.transform().position(), prey.transform().position()), kStop, 0.1f);
    EXPECT_GT(nearest, kStop - 0.1f);
    t.world->destroy(agent.gameObject());
    t.world->destroy(prey);
    t.frames(1);
  }
}
