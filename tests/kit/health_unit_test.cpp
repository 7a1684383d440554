/*
 * Checks which damage a HealthUnit accepts, which deaths it counts into the kill and score
 * counters, and which hits it reports. A Creature holds the world, the objects carrying
 * RigidBodyPart components, and the counters that the unit writes through pointers. The
 * parameterised test crosses 0 to 3 parts with the ragdoll flag: a death counts only with at least
 * two parts and no ragdoll. The other tests cover parts on a foreign object, overkill, null
 * counters, and refused or reported hits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/kit/HealthUnit.h"
#include "platform/kit/RigidBodyPart.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// A creature whose rigid-body parts sit on itself, on an inactive child and on that child's child,
// so that a counted body needs the inactive parts to be seen.
struct Creature {
  TestWorld t;
  GameObject& root = t.world->createObject("creature");
  GameObject& limb = t.world->createObject("limb", &root.transform());
  GameObject& claw = t.world->createObject("claw", &limb.transform());
  HealthUnit& health = root.addComponent<HealthUnit>();
  // The counters start above zero so that adding can be told from overwriting: one counted kill
  // gives 4 and 1200.
  int kills = 3;
  int score = 1000;

  explicit Creature(int parts = 2, bool ragdoll = false) {
    limb.setActive(false);
    GameObject* homes[] = {&root, &limb, &claw};
    // Parts go round the three objects in turn. With two, the root and the inactive limb get one
    // each, so a count that skipped inactive objects would find 1 and the death would not be
    // counted.
    for (int i = 0; i < parts; ++i) homes[i % 3]->addComponent<RigidBodyPart>();
    health.useRagdoll = ragdoll;
    // Points into this struct, so the unit may use it only while this Creature exists.
    health.killCounter = &kills;
    health.scoreCounter = &score;
  }
};

struct KillCase {
  int parts;
  bool ragdoll;
  bool counted;
};
}  // namespace

class HealthUnitKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(HealthUnitKill, OnlyAnAnimatedDeathIsCountedAndOnlyOnce) {
  const KillCase& c = GetParam();
  Creature cr(c.parts, c.ragdoll);
  EXPECT_EQ(cr.health.rigidBodyPartCount(), c.parts);
  EXPECT_EQ(cr.health.diesAnimated(), c.counted);

  // 40 + 60 uses up exactly the 100 starting hit points; applyDamage returns true only for the hit
  // that kills.
  EXPECT_FALSE(cr.health.applyDamage(40.0f, nullptr));
  EXPECT_EQ(cr.kills, 3) << "not dead yet";
  EXPECT_TRUE(cr.health.applyDamage(60.0f, nullptr)) << "down to exactly 0 kills";
  EXPECT_TRUE(cr.health.dead());
  EXPECT_EQ(cr.kills, c.counted ? 4 : 3);
  EXPECT_EQ(cr.score, c.counted ? 1200 : 1000);

  EXPECT_FALSE(cr.health.applyDamage(50.0f, nullptr));
  EXPECT_FALSE(cr.health.applyDamage(1000.0f, nullptr));
  EXPECT_EQ(cr.kills, c.counted ? 4 : 3);
  EXPECT_EQ(cr.score, c.counted ? 1200 : 1000);
}

INSTANTIATE_TEST_SUITE_P(Bodies, HealthUnitKill,
                         ::testing::Values(KillCase{0, false, false}, KillCase{1, false, false},
                                           KillCase{2, false, true}, KillCase{3, false, true},
                                           KillCase{0, true, false}, KillCase{1, true, false},
                                           KillCase{2, true, false}, KillCase{3, true, false}),
                         [](const auto& info) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // or underscores; KillCase{2, true, false} becomes 2PartsRagdoll.
                           return std::to_string(info.param.parts) + "Parts" +
                                  (info.param.ragdoll ? "Ragdoll" : "Animated");
                         });

TEST(HealthUnitBody, PartsOutsideTheCreatureDoNotCount) {
  Creature cr(1);
  GameObject& other = cr.t.world->createObject("other");
  other.addComponent<RigidBodyPart>();
  other.addComponent<RigidBodyPart>();
  // With the two foreign parts the total would be 3, enough for a counted death.
  EXPECT_EQ(cr.health.rigidBodyPartCount(), 1);
  cr.health.applyDamage(500.0f, nullptr);
  EXPECT_EQ(cr.kills, 3);
}

TEST(HealthUnitBody, ScorePerKillDefaultsTo200AndOverkillCountsOnce) {
  Creature cr(3);
  EXPECT_EQ(cr.health.scorePerKill, 200);
  EXPECT_TRUE(cr.health.applyDamage(1.0e6f, nullptr));
  EXPECT_EQ(cr.kills, 4);
  EXPECT_EQ(cr.score, 1200);
}

TEST(HealthUnitBody, NullCountersAreSafe) {
  Creature cr(3);
  cr.health.killCounter = nullptr;
  cr.health.scoreCounter = nullptr;
  EXPECT_TRUE(cr.health.applyDamage(100.0f, nullptr));
  EXPECT_TRUE(cr.health.dead());
  // Unchanged numbers show that nothing was written through the earlier pointers.
  EXPECT_EQ(cr.kills, 3);
  EXPECT_EQ(cr.score, 1000);
}

TEST(HealthUnitHits, OnlyPositiveFiniteDamageLandsAndEveryLandedHitIsReported) {
  Creature cr(2);
  GameObject& hunter = cr.t.world->createObject("hunter");
  GameObject& dog = cr.t.world->createObject("dog");
  std::vector<GameObject*> told;
  cr.health.onHit = [&](GameObject* attacker) { told.push_back(attacker); };

  // Refusal must leave hitPoints alone and stay silent. NaN needs its own row because every
  // ordered comparison with it is false.
  for (float refused : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    EXPECT_FALSE(cr.health.applyDamage(refused, &hunter)) << refused;
  }
  EXPECT_EQ(cr.health.hitPoints, 100.0f);
  EXPECT_TRUE(told.empty());

  cr.health.applyDamage(10.0f, &hunter);
  cr.health.applyDamage(10.0f, &dog);
  cr.health.applyDamage(10.0f, nullptr);
  cr.health.applyDamage(70.0f, &hunter);  // the killing hit is still a hit on a living creature
  cr.health.applyDamage(10.0f, &dog);     // on the dead: not reported
  // 10 + 10 + 10 + 70 = 100, so the fourth hit kills. The attacker is passed on as given, null
  // included, and in order.
  EXPECT_EQ(told, (std::vector<GameObject*>{&hunter, &dog, nullptr, &hunter}));
  EXPECT_FLOAT_EQ(cr.health.hitPoints, 0.0f);
}
