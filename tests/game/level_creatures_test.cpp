/*
 * Starts levels through LevelRig and checks the dinosaurs in them: where they stand, how guards
 * and patrols mix, that bodies keep apart with feet on the ground, and what a kill leads to. The
 * placement test does without the rig and builds the creatures straight into a small world with
 * two houses. Levels count from 1 but the manager's groups are indexed from 0, so level 10 is
 * levels[9]. A rig frame is 0.1 s, so frame counts stand for game time, and a few frames run
 * before brains or poses are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "anim/AnimationController.h"
#include "content/DinoBody.h"
#include "content/Dinosaurs.h"
#include "content/LevelCreatures.h"
#include "content/LevelGround.h"
#include "core/Log.h"
#include "creatures/AI.h"
#include "fps/WaypointSet.h"
#include "nav/NavAgent.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "render/SceneView.h"
#include "tests/game/LevelRig.h"
#include "tests/support/AllocationCounter.h"

using namespace hunt;
using namespace hunt::test;

namespace {
// Gathers the AI components under one level's group. The level must be at least 1, since 0 would
// turn into a huge index after the cast. The pointers are borrowed from the world, so callers
// gather them again after starting another level.
std::vector<AI*> groupBrains(LevelRig& rig, int level) {
  std::vector<AI*> brains;
  rig.manager().levels[static_cast<std::size_t>(level - 1)]->getComponentsInChildren<AI>(brains);
  return brains;
}
}  // namespace

TEST(LevelCreatures, EveryLevelPutsItsDinosaursOnTheMeshWithGuardsAndPatrolsMixed) {
  // Made before the rig, so that messages logged while level 1 starts are captured too.
  engine::LogCapture log;
  LevelRig rig(1);
  for (int level = 1; level <= 30; ++level) {
    if (level > 1) rig.start(level);
    rig.frames(3);
    std::vector<AI*> brains = groupBrains(rig, level);
    // A group may hold more creatures than the level's kill target but not fewer, or the target
    // could not be met.
    ASSERT_GE(static_cast<int>(brains.size()), GameManager::killTarget(level)) << "level " << level;
    int patrols = 0;
    std::set<std::string> kinds;
    for (AI* brain : brains) {
      ASSERT_TRUE(brain->agent) << brain->gameObject().name();
      EXPECT_TRUE(brain->agent->isOnNavMesh()) << brain->gameObject().name();
      EXPECT_TRUE(brain->isRunning(AI::RoutineKind::StandWatch) || brain->isRunning(AI::RoutineKind::Patrol))
          << brain->gameObject().name();
      patrols += brain->isRunning(AI::RoutineKind::Patrol) ? 1 : 0;
      EXPECT_EQ(brain->gameObject().layer(), content::kCreatureLayer);
      // The creatures' own layer must be missing from the mask a creature searches with.
      EXPECT_EQ(brain->searchMask & engine::layerBit(content::kCreatureLayer), 0u);
      // The run speed stands in for the kind here, so two kinds given the same speed would count
      // as one and fail the check for three.
      kinds.insert(std::to_string(brain->runSpeed));
    }
    // Groups of one or two are too small to demand a mix. From three up, both bounds are strict:
    // at least one patrols and at least one does not.
    if (brains.size() >= 3) {
      EXPECT_GT(patrols, 0) << "level " << level;
      EXPECT_LT(patrols, static_cast<int>(brains.size())) << "level " << level;
    }
    if (level >= 4 && brains.size() >= 3) {
      EXPECT_EQ(kinds.size(), 3u) << "all three kinds from level 4 on";
    }
  }
  EXPECT_FALSE(log.contains(AI::kNoNavMeshMessage));
  // The count is read after all thirty levels, so a second build at any level start would show
  // here.
  EXPECT_LE(rig.world->service<engine::Navigation>().buildCount(), 1)
      << "the mesh is baked once and loaded after";
}

TEST(LevelCreatures, KillingTheGroupStillCompletesTheLevel) {
  LevelRig rig(10);
  rig.frames(3);
  // Asks for more kills than the level has creatures; the result is the number that really died.
  EXPECT_EQ(rig.kill(30), 23);
  rig.frames(30);
  EXPECT_TRUE(rig.visible("completepanel"));
  // 23 kills at the 200 each one's pop-up shows make 4600.
  EXPECT_EQ(rig.text("coinsComplete"), "x 4600");
  for (AI* brain : groupBrains(rig, 10)) {
    EXPECT_FALSE(brain->isActiveAndEnabled());
    EXPECT_EQ(brain->AnimatorComponent->getInteger("AnimState"), 5);
  }
}

TEST(LevelCreatures, APatrolWalksItsWaypointsRoundAHouse) {
  LevelRig rig(4);
  rig.frames(3);
  AI* patrol = nullptr;
  for (AI* brain : groupBrains(rig, 4)) {
    // The routine is tested first, so the waypoint group is read only on a brain that is
    // patrolling.
    if (brain->isRunning(AI::RoutineKind::Patrol) && brain->waypointGroup->gameObject().name() == "RouteA2") {
      patrol = brain;
    }
  }
  ASSERT_NE(patrol, nullptr) << "a creature of level 4 patrols round the house next to the start";
  // Far from the player, so that nothing interrupts the round.
  engine::GameObject* player = rig.manager().player.get();
  player->transform().setPosition({-150.0f, 0.0f, -150.0f});
  std::set<int> visited;
  std::vector<int> order;
  for (int f = 0; f < 1800 && visited.size() < 4; ++f) {  // 3 minutes at 0.1 s a frame
    rig.frames(1);
    int n = patrol->waypointGroup->indexOf(patrol->curWayPoint.get());
    // Only changes are recorded: 0, 0, 1, 1, 2 is kept as 0, 1, 2. The step check below relies on
    // this, as a repeat would give a step of 0.
    if (order.empty() || order.back() != n) order.push_back(n);
    visited.insert(n);
  }
  EXPECT_EQ(visited.size(), 4u) << "went round all four corners";
  // Either direction is accepted, so 1, 2, 3, 2, 1, 0 passes, but a jump from 3 straight to 0 is a
  // step of 3 and fails.
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_EQ(std::abs(order[i] - order[i - 1]), 1) << "one corner after the next";
  }
}

TEST(LevelCreatures, ASteadyLevelFrameWithItsDinosaursAllocatesNothing) {
  LevelRig rig(10);
  rig.frames(600);  // 60 s: patrols under way, every routine and cast has had its first run
  // Comes before the counter is read, because groupBrains fills a vector and its allocations would
  // be counted.
  ASSERT_EQ(groupBrains(rig, 10).size(), 23u);
  std::size_t before = engine::test::allocationCount();
  rig.frames(100);
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
}

namespace {
// The closest distance between two segments (a capsule's axis), in metres.
float segmentGap(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 q0, engine::Vec3 q1) {
  // Tries 33 evenly spaced points on the first segment and finds the exact nearest point of the
  // second for each. The result is the true gap or at most half a sample step more: about 3 cm for
  // a first segment 2 m long.
  float best = 1e9f;
  for (int i = 0; i <= 32; ++i) {
    const engine::Vec3 p = engine::math::lerp(p0, p1, static_cast<float>(i) / 32.0f);
    const engine::Vec3 along = q1 - q0;
    // Projects p onto the second segment and clamps to its ends: with q from x = 0 to 4 and p at x
    // = 6, 24 / 16 = 1.5 becomes 1, the end at 4. The small floor avoids dividing by zero when
    // both ends coincide; t is then 0.
    const float t = std::clamp(
        engine::math::dot(p - q0, along) / std::max(engine::math::dot(along, along), 1e-9f), 0.0f, 1.0f);
    best = std::min(best, engine::math::distance(p, q0 + along * t));
  }
  return best;
}
}  // namespace

// At the start of every level no creature stands inside another: their body capsules are apart, and
// so are their drawn bodies (nose to tail, and their width).
TEST(LevelCreatures, NoTwoBodiesOverlapAtTheStartOfAnyLevel) {
  LevelRig rig(1);
  for (int level = 1; level <= 30; ++level) {
    if (level > 1) rig.start(level);
    // A single frame, so the creatures are still about where they were placed.
    rig.frames(1);
    std::vector<engine::CapsuleCollider*> bodies;
    rig.manager()
        .levels[static_cast<std::size_t>(level - 1)]
        ->getComponentsInChildren<engine::CapsuleCollider>(bodies);
    ASSERT_GE(static_cast<int>(bodies.size()), GameManager::killTarget(level));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      for (std::size_t j = i + 1; j < bodies.size(); ++j) {
        engine::Vec3 a0, a1, b0, b1;
        bodies[i]->worldSphereCentres(a0, a1);
        bodies[j]->worldSphereCentres(b0, b1);
        // A capsule is everything within its radius of the line between its sphere centres, so two
        // are apart when that gap exceeds both radii together. Just touching fails.
        EXPECT_GT(segmentGap(a0, a1, b0, b1), bodies[i]->worldRadius() + bodies[j]->worldRadius())
            << "level " << level << ": " << bodies[i]->transform().parent()->gameObject().name() << " and "
            << bodies[j]->transform().parent()->gameObject().name();
      }
    }
    std::vector<content::DinoBody*> drawn;
    rig.manager().levels[static_cast<std::size_t>(level - 1)]->getComponentsInChildren<content::DinoBody>(
        drawn);
    // Reduces a drawn body to a nose-to-tail line at height 0 plus half its width, so that
    // segmentGap can compare bodies as seen from above.
    auto line = [](const content::DinoBody& body, engine::Vec3& nose, engine::Vec3& tail, float& half) {
      content::DinosaurFootprint print;
      // The footprint is looked up by kind name, which the body does not give here, so the name is
      // found by matching body plans.
      for (const char* kind : content::kDinosaurKinds) {
        if (content::dinoKindFromName(kind).plan == body.kind().plan)
          print = content::dinosaurFootprint(kind);
      }
      const engine::Transform& t = body.transform();
      // Flattened and made unit length again, so a body tilted on a slope keeps its full length.
      const engine::Vec3 ahead =
          engine::math::normalized(engine::math::projectOnPlane(t.forward(), engine::math::kUp));
      const engine::Vec3 at{t.position().x, 0.0f, t.position().z};
      nose = at + ahead * print.ahead;
      tail = at - ahead * print.behind;
      half = print.halfWidth;
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      for (std::size_t j = i + 1; j < drawn.size(); ++j) {
        engine::Vec3 a0, a1, b0, b1;
        float ha = 0.0f, hb = 0.0f;
        line(*drawn[i], a0, a1, ha);
        line(*drawn[j], b0, b1, hb);
        // The half widths act as radii, which also rounds each body off beyond its nose and tail:
        // two bodies 0.5 m in half width need lines more than 1 m apart.
        EXPECT_GT(segmentGap(a0, a1, b0, b1), ha + hb)
            << "level " << level << ": " << drawn[i]->gameObject().name() << " and "
            << drawn[j]->gameObject().name();
      }
    }
  }
}

// The creatures are placed round the houses the level actually built: a house standing where the
// first dinosaur of level 1 would otherwise stand pushes every dinosaur out of it, with room to
// spare for its body.
TEST(LevelCreatures, NoDinosaurIsPlacedInsideABuiltHouse) {
  const struct {
    float x, z, width, depth;
  } houses[] = {
      {84.5f, 65.0f, 10.0f, 10.0f},  // on the first spot of the placement's spiral
      {65.0f, 72.0f, 14.0f, 8.0f},
  };
  engine::World world(std::make_unique<engine::ManualClock>(0.1));
  engine::GameObject& root = world.createObject("Houses");
  for (const auto& h : houses) {
    engine::GameObject& house = world.createObject("House", &root.transform());
    house.transform().setPosition({h.x, 0.0f, h.z});
    house.addComponent<engine::BoxCollider>().setSize({h.width, 5.0f, h.depth});
  }
  auto& manager = world.createObject("GameManager").addComponent<GameManager>();
  // The houses must already be in the world, since the creatures are placed during this call. No
  // frame runs afterwards, so the positions read below are the ones the placement chose.
  content::buildLevelCreatures(world, manager);
  for (int level = 1; level <= 10; ++level) {
    std::vector<content::DinoBody*> drawn;
    // No level has been started, so the search is told to take in inactive objects as well.
    manager.levels[static_cast<std::size_t>(level - 1)]->getComponentsInChildren<content::DinoBody>(drawn,
                                                                                                    true);
    ASSERT_GE(static_cast<int>(drawn.size()), GameManager::killTarget(level));
    for (const content::DinoBody* body : drawn) {
      const engine::Transform& t = body->transform();
      const engine::Vec3 ahead =
          engine::math::normalized(engine::math::projectOnPlane(t.forward(), engine::math::kUp));
      content::DinosaurFootprint print;
      for (const char* kind : content::kDinosaurKinds) {
        if (content::dinoKindFromName(kind).plan == body->kind().plan)
          print = content::dinosaurFootprint(kind);
      }
      for (const auto& h : houses) {
        for (int k = 0; k <= 8; ++k) {
          // Nine points from nose to tail: k = 0 gives the distance ahead, k = 8 the distance
          // behind as a negative.
          const float along = print.ahead - (print.ahead + print.behind) * static_cast<float>(k) / 8.0f;
          const engine::Vec3 p = t.position() + ahead * along;
          // Widening the house by the body's half width lets a single point stand for the body's
          // breadth. The house at x = 84.5, 10 m wide, covers 79.5 to 89.5; for a half width of
          // 0.5 m the barred range is 79 to 90.
          const bool inside = std::abs(p.x - h.x) < h.width * 0.5f + print.halfWidth &&
                              std::abs(p.z - h.z) < h.depth * 0.5f + print.halfWidth;
          EXPECT_FALSE(inside) << "level " << level << ": " << body->gameObject().name()
                               << " in the house at " << h.x << " " << h.z;
        }
      }
    }
  }
}

// A dinosaur standing in a level stands on the ground, not on the navigation mesh a few tenths of a
// metre above or below it: its lowest drawn foot, and its hit parts with it, follow the ground.
TEST(LevelCreatures, AStandingDinosaurHasItsFeetOnTheGround) {
  LevelRig rig(10);
  rig.frames(2);
  std::vector<content::DinoBody*> bodies;
  rig.manager().levels[9]->getComponentsInChildren<content::DinoBody>(bodies);
  int standing = 0;
  float worst = 0.0f;
  for (content::DinoBody* body : bodies) {
    // Only idle bodies are measured, as a moving pose may have its feet lifted.
    if (body->motion().state() != static_cast<int>(content::DinoAnim::Idle)) continue;
    ++standing;
    const content::DinoPose& pose = body->pose();
    const engine::Mat4 root = engine::placementOf(body->gameObject());
    // Starts far too high, so a pose without any foot part fails the height check instead of
    // passing.
    float feet = 1e9f;
    for (std::size_t i = 0; i < pose.count; ++i) {
      if (pose.parts[i].role != content::PartRole::Foot) continue;
      const engine::Mat4 m = root * pose.parts[i].placement;
      // Half the length of the matrix's y row is how far a ball of diameter 1, stretched and
      // turned by the matrix, reaches below its centre. An upright foot 0.2 m high gives 0.1,
      // taken from the centre height m[3][1].
      const float reach = 0.5f * std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1] + m[2][1] * m[2][1]);
      feet = std::min(feet, m[3][1] - reach);
    }
    const engine::Vec3 at = body->transform().position();
    // The ground is sampled under the body's origin, not under each foot, so the tolerance also
    // has to cover the slope between them.
    const float off = feet - content::groundHeight(at.x, at.z);
    worst = std::max(worst, std::fabs(off));
    EXPECT_NEAR(off, 0.0f, 0.1f) << body->gameObject().name();
    // The head part sits on the drawn head.
    const engine::Vec3 head = engine::Vec3(root * engine::Vec4(pose.headCentre, 1.0f));
    EXPECT_LT(engine::math::distance(head, body->transform().find(content::DinoBody::kHeadName)->position()),
              1e-3f);
  }
  // Keeps the test from passing because nearly every creature was skipped as not idle.
  EXPECT_GE(standing, 10);
}

// A kill in a real level shows its "+200" over the hit, in the levels where the group is switched
// on at the scene's start (every level): the pop-up manager is live by the time the group's
// creatures look for it.
TEST(LevelCreatures, AKillInALevelShowsItsPopUp) {
  for (int level : {1, 12, 25}) {
    // A new rig for each level, so a pop-up left from the previous kill cannot be the one found.
    LevelRig rig(level);
    rig.frames(3);
    ASSERT_EQ(rig.kill(1), 1) << level;
    rig.frames(1);
    const engine::GameObject* popUp = rig.world->find("popUpText");
    ASSERT_NE(popUp, nullptr) << "level " << level;
    ASSERT_NE(popUp->getComponent<engine::Text>(), nullptr);
    EXPECT_EQ(popUp->getComponent<engine::Text>()->text, "+200");
  }
}
