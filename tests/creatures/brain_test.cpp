/*
 * Runs creature brains in a small simulated world and checks their pacing, following, commands,
 * start-up, patrols, turning and death. A test usually configures a creature before it is first
 * enabled, advances whole frames at 60 per second, then reads the brain's public fields, its
 * running routines, the animation state and the record of sounds. Some tests write those fields
 * directly to reach a state without playing it through. Time moves only when frames are run, so
 * the waits between calls are part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/SoundSource.h"
#include "core/Log.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

// ---- Speeds and pacing ----

TEST(BrainSetSpeed, PicksTheAnimationAndFootstepPaceByTheFirstRuleThatHolds) {
  struct Case {
    const char* name;
    float speed;
    bool path;
    bool attackFinished;
    float attackTimeFromNow;
    // Only this -1 is a marker. The -1 in stepInterval is compared as a real value.
    int animState;  // -1: unchanged from 7
    float stepInterval;
  };
  const Case cases[] = {
      {"faster than walking runs", 1.5f, true, true, -1.0f, 2, 0.4f},
      {"exactly walking speed walks", 1.0f, true, true, -1.0f, 1, 0.8f},
      {"slow walks", 0.2f, true, true, -1.0f, 1, 0.8f},
      {"no path stands", 6.0f, false, true, -1.0f, 0, -1.0f},
      {"zero stands", 0.0f, true, true, -1.0f, 0, -1.0f},
      {"mid-attack keeps its state", 0.0f, true, false, -1.0f, -1, -1.0f},
      {"just after a blow keeps its state", 0.0f, true, true, 1.0f, -1, -1.0f},
  };
  for (const Case& c : cases) {
    CreatureRig rig;
    AI& brain = rig.creature("raptor", {0.0f, 0.0f, 0.0f}, [](AI& b) {
      b.walkSpeed = 1.0f;
      b.walkStepTime = 0.8f;
      b.runStepTime = 0.4f;
      b.standWatch = true;
    });
    rig.frames(2);
    if (c.path) {
      ASSERT_TRUE(brain.agent->setDestination({10.0f, 0.0f, 10.0f})) << c.name;
    } else {
      brain.agent->resetPath();
    }
    brain.attackFinished = c.attackFinished;
    // An offset of -1 puts the last blow a second in the past, and +1 puts the time ahead of now,
    // which holds the animation even though the attack has finished.
    brain.attackTime = rig.now() + c.attackTimeFromNow;
    // 7 is none of the states the table expects SetSpeed to write, so finding it afterwards proves
    // that the state was left alone.
    brain.AnimatorComponent->setInteger("AnimState", 7);
    brain.SetSpeed(c.speed);
    EXPECT_EQ(rig.animState(brain), c.animState < 0 ? 7 : c.animState) << c.name;
    EXPECT_FLOAT_EQ(brain.stepInterval, c.stepInterval) << c.name;
  }
}

TEST(BrainWaypoints, PickNextWaypointWalksTheListBackAndForth) {
  CreatureRig rig;
  struct Case {
    int count;
    std::vector<int> order;
  };
  const Case cases[] = {{2, {0, 1, 0, 1, 0}}, {4, {0, 1, 2, 3, 2, 1, 0, 1, 2}}};
  for (const Case& c : cases) {
    engine::WaypointSet& set = rig.waypoints({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}});
    set.wayPoints.resize(static_cast<std::size_t>(c.count));
    // Each case needs a new creature, because the brain remembers its direction: with four
    // waypoints, index 1 leads to 2 on the way out and to 0 on the way back, though the argument
    // is the same.
    AI& brain = rig.creature("walker", {-5.0f, 0.0f, -5.0f}, [&](AI& b) { b.standWatch = true; });
    brain.waypointGroup = set;
    int n = 0;
    // The first entry of the order is the starting index, so checking begins with the second.
    for (std::size_t i = 1; i < c.order.size(); ++i) {
      n = set.indexOf(brain.PickNextWaypoint(n));
      EXPECT_EQ(n, c.order[i]) << c.count << " waypoints, visit " << i;
    }
  }
}

TEST(BrainPacing, InitializeAnimAsksForSingleFramesOnlyUntilItsSecondCall) {
  CreatureRig rig;
  AI& brain = rig.creature("guard", {0.0f, 0.0f, 0.0f}, [](AI& b) { b.standWatch = true; });
  // Each row holds animInit and animInitialized after one more call. The third and fourth rows
  // show that later calls do not switch single frames on again.
  const bool expected[][2] = {{true, true}, {false, true}, {false, true}, {false, true}};
  for (const auto& e : expected) {
    brain.InitializeAnim();
    EXPECT_EQ(brain.animInit, e[0]);
    EXPECT_EQ(brain.animInitialized, e[1]);
  }
}

// A guard step always renews attackRangeAmt, so spoiling it shows whether a step ran.
static int framesUntilNextStep(CreatureRig& rig, AI& brain, int limit) {
  brain.attackRangeAmt = -1.0f;
  for (int f = 1; f <= limit; ++f) {
    rig.frames(1);
    if (brain.attackRangeAmt > 0.0f) return f;
  }
  // No step ran within the limit. The result matches none of the expected counts, so a stalled
  // brain fails the comparison.
  return -1;
}

TEST(BrainPacing, AGuardStepsEveryFrameAfterItsFirstTravelAndEvery0_3sFromTheSecond) {
  CreatureRig rig;
  AI& brain = rig.creature("guard", {0.0f, 0.0f, 0.0f}, [](AI& b) { b.standWatch = true; });
  rig.frames(2);
  // This call only lines the test up with a step, as the wait may begin anywhere in the interval.
  // The next one then measures a whole interval: 0.3 s at 60 frames per second is 18 frames.
  framesUntilNextStep(rig, brain, 40);
  EXPECT_EQ(framesUntilNextStep(rig, brain, 40), 18) << "0.3 s before anything has travelled";

  brain.startPosition = {8.0f, 0.0f, 0.0f};  // the next step travels: the first InitializeAnim
  framesUntilNextStep(rig, brain, 40);
  ASSERT_TRUE(brain.animInit);
  // Moving the guard post to where the creature stands prevents a second travel, which would end
  // the single-frame pace.
  brain.startPosition = brain.transform().position();  // and stands still from then on
  for (int i = 0; i < 3; ++i) EXPECT_EQ(framesUntilNextStep(rig, brain, 40), 1);

  brain.startPosition = {-8.0f, 0.0f, 0.0f};  // the second travel ends single frames
  // One frame is enough here, because the guard is still stepping on every frame.
  rig.frames(1);
  EXPECT_FALSE(brain.animInit);
  framesUntilNextStep(rig, brain, 40);
  EXPECT_EQ(framesUntilNextStep(rig, brain, 40), 18);
}

// ---- Following ----

TEST(BrainFollow, RunsBeyondTwiceTheArrivalRadiusWalksTwoSecondsLaterAndStandsWithinIt) {
  CreatureRig rig;
  AI& brain = rig.creature("companion", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followPlayer = true;
  });
  rig.frames(2);
  // The player keeps a fixed offset from the creature, wherever it goes.
  auto keepPlayerAt = [&](float metres, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
      // The player is moved before every frame, so the gap stays the same however fast the
      // creature closes in.
      rig.player.transform().setPosition(brain.transform().position() + Vec3{metres, 0.0f, 0.0f});
      rig.frames(1);
    }
  };
  keepPlayerAt(10.0f, 1.0f);
  EXPECT_FLOAT_EQ(brain.speedAmt, brain.runSpeed) << "more than 5 m away: runs";
  EXPECT_EQ(rig.animState(brain), 2);

  // Running starts beyond 5 m, twice the 2.5 m arrival radius. After 1.5 s at 4 m the creature
  // still runs; the next second brings the total to 2.5 s, past the 2 s delay.
  keepPlayerAt(4.0f, 1.5f);
  EXPECT_FLOAT_EQ(brain.speedAmt, brain.runSpeed) << "within 5 m but not 2 s since: still runs";
  keepPlayerAt(4.0f, 1.0f);
  EXPECT_FLOAT_EQ(brain.speedAmt, brain.walkSpeed) << "2 s after the last far step: walks";
  EXPECT_EQ(rig.animState(brain), 1);

  keepPlayerAt(2.0f, 0.7f);
  EXPECT_FLOAT_EQ(brain.speedAmt, 0.0f) << "within 2.5 m: stands";
  EXPECT_TRUE(brain.agent->isStopped());
  EXPECT_EQ(rig.animState(brain), 0);
}

// ---- Commands ----

TEST(BrainCommand, UseTogglesFollowingAtMostEveryHalfSecondAndTurnsToThePlayer) {
  CreatureRig rig;
  AI& brain = rig.creature("companion", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followOnUse = true;
    b.followFx1 = clip("follow");
    b.stayFx1 = clip("stay");
    // Both variants share one clip, so the counts hold whichever of the two is played.
    b.stayFx2 = b.stayFx1;
    b.followFx2 = b.followFx1;
  });
  rig.seconds(1.0f);
  brain.CommandNPC();
  EXPECT_TRUE(brain.followPlayer);
  EXPECT_TRUE(brain.isRunning(AI::RoutineKind::RotateTowards));
  EXPECT_EQ(timesPlayed(*rig.t.world, "follow"), 1);
  rig.seconds(0.3f);
  brain.CommandNPC();
  EXPECT_TRUE(brain.followPlayer) << "0.3 s later: ignored";
  EXPECT_EQ(timesPlayed(*rig.t.world, "stay"), 0);
  // The refused press must not restart the half second. Counted from the accepted press, 0.3 + 0.3
  // = 0.6 s have passed; counted from the refused one it would be 0.3 s, and this press would be
  // ignored too.
  rig.seconds(0.3f);
  brain.CommandNPC();
  EXPECT_FALSE(brain.followPlayer) << "0.6 s after the accepted one: told to stay";
  EXPECT_EQ(timesPlayed(*rig.t.world, "stay"), 1);

  // Following is off and the half second is long over, so only the changed faction can keep this
  // press from switching it on.
  brain.factionNum = 2;
  rig.seconds(1.0f);
  brain.CommandNPC();
  EXPECT_FALSE(brain.followPlayer) << "only the player's side obeys";
}

TEST(BrainCommand, TheJokePlaysOnThe34thRapidUseAndAPauseResetsTheCount) {
  CreatureRig rig;
  AI& brain = rig.creature("companion", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followOnUse = true;
    b.jokeFx = clip("joke", 3.0f);
  });
  rig.seconds(1.0f);
  auto useRapidly = [&](int times) {
    for (int i = 0; i < times; ++i) {
      brain.CommandNPC();
      rig.seconds(0.3f);
    }
  };
  useRapidly(20);
  rig.seconds(0.5f);  // a pause of 0.5 s: the next press starts the count again, uncounted
  // Twenty earlier presses plus fourteen of these would make 34 if the pause had not reset the
  // count. With the reset, the first of these is uncounted and the rest make 33, so one more press
  // plays the joke.
  useRapidly(34);
  EXPECT_EQ(timesPlayed(*rig.t.world, "joke"), 0) << "the pause's press was not counted";
  useRapidly(1);
  EXPECT_EQ(timesPlayed(*rig.t.world, "joke"), 1);
  EXPECT_EQ(brain.jokeCount, 0);

  // While the joke plays, commands toggle silently.
  brain.followFx1 = clip("follow");
  brain.followFx2 = brain.followFx1;
  brain.stayFx1 = brain.stayFx2 = clip("stay");
  // With the 0.3 s that followed the last press, 0.9 s have passed: enough for a new command to be
  // accepted, yet well inside the 3 s joke.
  rig.seconds(0.6f);
  // The many presses above have toggled following repeatedly, so the test compares with the
  // current value instead of assuming one.
  const bool before = brain.followPlayer;
  brain.CommandNPC();
  EXPECT_NE(brain.followPlayer, before);
  EXPECT_EQ(timesPlayed(*rig.t.world, "follow") + timesPlayed(*rig.t.world, "stay"), 0);
}

TEST(BrainCommand, RosterMoveOrderSendsFollowersAndAnOrderedMoveEndsAsAGuard) {
  CreatureRig rig;
  AI& follower = rig.creature("follower", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followPlayer = true;
    b.moveToFx1 = clip("moving");
    b.moveToFx2 = b.moveToFx1;
  });
  AI& leader = rig.creature("leader", {3.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followPlayer = true;
    b.leadPlayer = true;
  });
  AI& idle = rig.creature("idle", {-3.0f, 0.0f, 0.0f}, [](AI& b) { b.standWatch = true; });
  rig.frames(2);
  // The order reaches creatures that follow the player without leading. The leader has both flags
  // set and the idle one has neither, so both stay where they are.
  rig.roster.MoveOrder({20.0f, 0.0f, -10.0f});
  EXPECT_TRUE(follower.orderedMove);
  EXPECT_FALSE(follower.followPlayer);
  EXPECT_EQ(timesPlayed(*rig.t.world, "moving"), 1);
  EXPECT_FALSE(leader.orderedMove);
  EXPECT_FALSE(idle.orderedMove);

  rig.seconds(8.0f);
  // The goal is about 22.4 m away, so the follower has to cover nearly 20 m in these 8 s. The
  // limit lies just above the 2.5 m arrival radius.
  EXPECT_LT(engine::math::distance(follower.transform().position(), Vec3{20.0f, 0.0f, -10.0f}), 2.6f);
  EXPECT_TRUE(follower.isRunning(AI::RoutineKind::StandWatch));
}

// ---- Start-up and spawning ----

TEST(BrainStartUp, RandomSpawnChanceDecidesSurvivalBeforeTheRosterListsTheCreature) {
  // Chances of 1 and 0 make the draw certain, so the test does not depend on the random sequence.
  for (float chance : {1.0f, 0.0f}) {
    CreatureRig rig;
    // Handles are kept because a destroyed creature's handle tests false, whereas a plain
    // reference to it would dangle.
    std::vector<engine::Handle<AI>> brains;
    for (int i = 0; i < 5; ++i) {
      brains.emplace_back(rig.creature("dino" + std::to_string(i), {float(i) * 3.0f, 0.0f, 0.0f},
                                       [&](AI& b) { b.randomSpawnChance = chance; }));
    }
    rig.frames(1);  // start-up runs, destruction is at the end of the frame
    // The roster is read before the second frame, so a creature listed at start-up and removed
    // afterwards would still be noticed.
    int listed = static_cast<int>(rig.roster.live().size());
    rig.frames(1);
    int alive = 0;
    for (auto& b : brains) alive += b ? 1 : 0;
    EXPECT_EQ(alive, chance > 0.0f ? 5 : 0) << chance;
    EXPECT_EQ(listed, alive) << "the roster never lists a creature the draw removed";
  }
}

TEST(BrainStartUp, ACreatureOffTheMeshWarnsAndStaysInert) {
  CreatureRig rig;
  // The capture must exist before the creature does, since the warning is logged while it is being
  // enabled, before any frame runs.
  engine::LogCapture log;
  AI& brain = rig.creature("lost", {300.0f, 0.0f, 300.0f});
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, AI::kNoNavMeshMessage));
  for (int k = 0; k < AI::kRoutineKinds; ++k) EXPECT_FALSE(brain.isRunning(static_cast<AI::RoutineKind>(k)));
  rig.seconds(1.0f);
  EXPECT_EQ(brain.transform().position(), (Vec3{300.0f, 0.0f, 300.0f}));
}

TEST(BrainStartUp, EachEnableAddsTwoSoundSources) {
  CreatureRig rig;
  AI& brain = rig.creature("noisy", {0.0f, 0.0f, 0.0f});
  // The rig has already enabled the creature once, so these two cycles make three enables, and 3 x
  // 2 = 6 sources. Earlier sources stay on the object, and the brain's voice is the newest one.
  brain.gameObject().setActive(false);
  brain.gameObject().setActive(true);
  brain.gameObject().setActive(false);
  brain.gameObject().setActive(true);
  std::vector<engine::SoundSource*> sources;
  brain.gameObject().getComponents(sources);
  EXPECT_EQ(sources.size(), 6u);
  EXPECT_EQ(brain.vocalFx.get(), sources.back());
  EXPECT_FLOAT_EQ(brain.vocalFx->maxDistance, 10.0f);
}

TEST(BrainSpawn, SpawnNPCRestartsFromACleanSlate) {
  CreatureRig rig;
  AI& brain = rig.creature("raptor", {0.0f, 0.0f, 0.0f}, [](AI& b) { b.standWatch = true; });
  rig.frames(2);
  // Cut mid-turn and mid-attack.
  brain.turning = true;
  brain.attackFinished = false;
  brain.SpawnNPC();
  EXPECT_FALSE(brain.turning);
  EXPECT_TRUE(brain.attackFinished);
  EXPECT_TRUE(brain.isRunning(AI::RoutineKind::StandWatch));
  EXPECT_TRUE(brain.isRunning(AI::RoutineKind::PlayFootSteps));

  // A turn still starts after the restart.
  brain.followOnUse = true;
  rig.seconds(1.0f);
  brain.CommandNPC();
  EXPECT_TRUE(brain.isRunning(AI::RoutineKind::RotateTowards));
}

TEST(BrainSpawn, HuntingSpawnRunsAtThePlayerAndPatrolsStartAtTheFirstWaypoint) {
  CreatureRig rig;
  rig.player.transform().setPosition({20.0f, 1.0f, 0.0f});
  AI& hunter = rig.creature("hunter", {0.0f, 0.0f, 0.0f}, [](AI& b) { b.huntPlayer = true; });
  // No frame has run yet: the brain chooses its target and routine while it is being enabled,
  // which is why the rig applies configure beforehand.
  EXPECT_TRUE(hunter.isRunning(AI::RoutineKind::AttackTarget));
  EXPECT_FLOAT_EQ(hunter.attackRange, 2048.0f);
  EXPECT_FLOAT_EQ(hunter.attackRangeAmt, 30.0f) << "keeps its value";
  EXPECT_TRUE(hunter.target == rig.player);
  EXPECT_FLOAT_EQ(hunter.targetEyeHeight, rig.playerBody.worldHeight() * 0.25f);

  engine::WaypointSet& set = rig.waypoints({{-10, 0, 10}, {10, 0, 10}});
  AI& patroller = rig.creature("patroller", {0.0f, 0.0f, -10.0f}, [&](AI& b) {
    b.waypointGroup = set;
    // firstWaypoint counts from 1, so 2 means index 1, the last of this pair, and 3 is already out
    // of range.
    b.firstWaypoint = 2;
  });
  EXPECT_TRUE(patroller.isRunning(AI::RoutineKind::Patrol));
  EXPECT_TRUE(patroller.curWayPoint == set.at(1));
  EXPECT_EQ(patroller.startPosition, set.at(1)->transform().position());

  AI& guard = rig.creature("guard", {5.0f, 0.0f, -10.0f}, [&](AI& b) {
    b.waypointGroup = set;
    b.firstWaypoint = 3;  // past the list: guards instead
  });
  EXPECT_TRUE(guard.isRunning(AI::RoutineKind::StandWatch));
}

// ---- Patrols ----

TEST(BrainPatrol, FourWaypointsAreVisitedBackAndForthAndPatrolOnceGuardsTheLast) {
  for (bool once : {false, true}) {
    CreatureRig rig;
    engine::WaypointSet& set = rig.waypoints({{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}});
    AI& brain = rig.creature("patroller", {-15.0f, 0.0f, -12.0f}, [&](AI& b) {
      b.waypointGroup = set;
      b.patrolOnce = once;
      b.walkSpeed = 4.0f;
      b.runSpeed = 6.0f;
    });
    std::vector<int> visits;
    // The limit is 3600 frames, or 60 s. Eight entries take 3 m to the first waypoint and six legs
    // of 30 m, 183 m in all, which is about 46 s at the walking speed of 4.
    for (int f = 0; f < 60 * 60 && visits.size() < 8; ++f) {
      rig.frames(1);
      int n = set.indexOf(brain.curWayPoint.get());
      // An entry is added when the waypoint being headed for changes, so the list shows the chosen
      // goals, not the moments of arrival.
      if (visits.empty() || visits.back() != n) visits.push_back(n);
      // This check comes after the entry is added, otherwise the last waypoint could be missing
      // from the list.
      if (once && brain.isRunning(AI::RoutineKind::StandWatch)) break;
    }
    if (once) {
      EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3}));
      EXPECT_TRUE(brain.isRunning(AI::RoutineKind::StandWatch));
      EXPECT_FALSE(brain.isRunning(AI::RoutineKind::Patrol));
      // The guard post is the last waypoint itself, not the spot where the creature stopped.
      EXPECT_EQ(brain.startPosition, set.at(3)->transform().position());
    } else {
      EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    }
  }
}

// ---- Turning ----

TEST(BrainTurn, AnOrderedMoveCancelsTheNextTurnAndATurnOnAnAxisEndsAtOnce) {
  CreatureRig rig;
  AI& brain = rig.creature("raptor", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followOnUse = true;
  });
  rig.seconds(1.0f);
  // Due east of the creature: one horizontal component is exactly 0.
  rig.player.transform().setPosition({10.0f, 0.0f, 0.0f});
  brain.startRoutine(brain.RotateTowards({10.0f, 0.0f, 0.0f}, 10.0f, 2.0f, false));
  EXPECT_FALSE(brain.turning);
  EXPECT_NEAR(brain.transform().eulerAngles().y, 0.0f, 0.01f);

  brain.GoToPosition({0.0f, 0.0f, 0.0f}, false);
  EXPECT_TRUE(brain.cancelRotate);
  // Neither horizontal component is 0 this time, so only the flag set by GoToPosition can end the
  // turn. The same call further down does turn the creature, because the flag was used up here.
  brain.startRoutine(brain.RotateTowards({10.0f, 0.0f, 10.0f}, 10.0f, 2.0f, false));
  EXPECT_FALSE(brain.cancelRotate) << "the next turn ends at once and clears it";
  EXPECT_NEAR(brain.transform().eulerAngles().y, 0.0f, 0.01f);

  brain.startRoutine(brain.RotateTowards({10.0f, 0.0f, 10.0f}, 10.0f, 2.0f, false));
  rig.seconds(2.1f);
  // Equal x and z offsets of 10 lie at a yaw of 45 degrees.
  EXPECT_NEAR(brain.transform().eulerAngles().y, 45.0f, 0.5f);
  EXPECT_FALSE(brain.turning);
}

// ---- Death ----

TEST(BrainDeath, TheAnimatedDeathKeepsTheBodyAndCountsOnce) {
  CreatureRig rig;
  AI& other = rig.creature("enemy", {5.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 2;
  });
  AI& brain = rig.creature("raptor", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.followOnUse = true;
  });
  rig.frames(2);
  engine::HealthUnit& health = *brain.HealthUnitComponent;
  // applyDamage returns true only for the blow that kills: 40 leaves the creature alive, the next
  // 60 bring the total to 100, and a third hit on the dead body returns false and adds no kill or
  // score.
  EXPECT_FALSE(health.applyDamage(40.0f, &rig.player));
  EXPECT_TRUE(brain.huntPlayer);
  EXPECT_FLOAT_EQ(brain.attackedTime, rig.now());
  EXPECT_TRUE(health.applyDamage(60.0f, &rig.player));
  EXPECT_FALSE(health.applyDamage(60.0f, &rig.player));
  EXPECT_EQ(rig.kills, 1);
  EXPECT_EQ(rig.score, 200);
  EXPECT_EQ(rig.animState(brain), 5);
  EXPECT_FALSE(brain.isActiveAndEnabled()) << "a dead brain is disabled";
  EXPECT_FALSE(brain.agent->isActiveAndEnabled());
  EXPECT_FALSE(brain.NpcAttackUnitComponent->isActiveAndEnabled());
  EXPECT_FALSE(rig.roster.contains(brain));
  for (int k = 0; k < AI::kRoutineKinds; ++k) EXPECT_FALSE(brain.isRunning(static_cast<AI::RoutineKind>(k)));

  // Neither a target nor a companion any more.
  rig.roster.SelectTarget(other.gameObject(), other, other.transform().position(), 30.0f, 2);
  EXPECT_FALSE(other.TargetAIComponent);
  rig.frames(5);
  EXPECT_TRUE(brain.gameObject().activeInHierarchy()) << "the body stays";
  EXPECT_EQ(rig.animState(brain), 5);
}

// The roster keeps the hit points it found for each brain, yet a creature whose hit points are
// taken away is read as a fresh search reads it: alive, as one without any.
TEST(BrainRoster, ACreatureWhoseHitPointsAreRemovedStaysListed) {
  CreatureRig rig;
  AI& brain = rig.creature("raptor", {4.0f, 0.0f, 2.0f}, [](AI& b) { b.standWatch = true; });
  rig.frames(2);
  ASSERT_EQ(rig.roster.live().size(), 1u);
  rig.t.world->destroy(*brain.HealthUnitComponent.get());
  // The removal needs a frame to take effect, and the roster must then cope with a brain whose hit
  // points are gone.
  rig.frames(2);
  EXPECT_EQ(rig.roster.live().size(), 1u);
}

TEST(BrainDeath, AnyOtherDeathRemovesTheCreatureForItsDeadModelUncounted) {
  CreatureRig rig;
  // The dead model is looked up by this name among the world's templates, so it has to be
  // registered before the killing blow.
  rig.t.world->templates().add(
      "deadRaptor", [](engine::World& w) -> engine::GameObject& { return w.createObject("deadRaptor"); });
  AI& brain = rig.creature("raptor", {4.0f, 0.0f, 2.0f}, [](AI& b) { b.standWatch = true; });
  brain.HealthUnitComponent->useRagdoll = true;
  brain.HealthUnitComponent->deadModel = "deadRaptor";
  engine::Handle<AI> handle(brain);
  rig.frames(2);
  EXPECT_TRUE(brain.HealthUnitComponent->applyDamage(500.0f, nullptr));
  // The body is still there until the frame ends, so the agent can be read now. After the next
  // frame only the handle may be used.
  EXPECT_TRUE(brain.agent->isStopped());
  rig.frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(rig.kills, 0);
  engine::GameObject* dead = rig.t.world->find("deadRaptor");
  ASSERT_NE(dead, nullptr);
  EXPECT_LT(engine::math::distance(dead->transform().position(), Vec3{4.0f, 0.0f, 2.0f}), 0.01f);
  EXPECT_TRUE(rig.roster.live().empty());
}
