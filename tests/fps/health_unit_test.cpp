/*
 * Checks how a creature's health takes damage, when its death adds to the kill and score counters,
 * and who is told. A hit must be positive and finite to land; a landed hit reaches onHit, and the
 * one that kills returns true, reaches onDeath and may show a pop-up. Whether the kill is counted
 * depends on the creature's rigid-body parts and on the ragdoll switch. A creature with a
 * DamageEntry component dies of its first landed hit, whatever its hit points. After death further
 * hits change nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "fps/DamageEntry.h"
#include "fps/HealthUnit.h"
#include "fps/PopUpSpawner.h"
#include "physics/RigidBodyPart.h"
#include "tests/core/TestWorld.h"
#include "tests/support/KitRun.h"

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
  engine::test::KitRun run;
  // References into run, so the tests read the same counters that the health unit reaches through
  // its run pointer.
  int& kills = run.kills;
  int& score = run.score;

  explicit Creature(int parts = 2, bool ragdoll = false) {
    limb.setActive(false);
    GameObject* homes[] = {&root, &limb, &claw};
    // Parts go round root, limb and claw in turn, so 2 parts means one on the root and one on the
    // inactive limb. The claw is inactive through its parent; a count that skipped inactive
    // objects would give 1 for both 2 and 3 parts.
    for (int i = 0; i < parts; ++i) homes[i % 3]->addComponent<RigidBodyPart>();
    health.useRagdoll = ragdoll;
    // Starting above zero lets the tests tell an added kill from a counter that was overwritten.
    kills = 3;
    score = 1000;
    health.run = &run;
  }
};

// A kill is counted only with the ragdoll off and at least two parts, so the cases sit on both
// sides of the step from 1 part to 2.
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

  // 100 hit points less 40 leaves 60, so the next hit lands exactly on 0, the edge between alive
  // and dead.
  EXPECT_FALSE(cr.health.applyDamage(40.0f, nullptr));
  EXPECT_EQ(cr.kills, 3) << "not dead yet";
  EXPECT_TRUE(cr.health.applyDamage(60.0f, nullptr)) << "down to exactly 0 kills";
  EXPECT_TRUE(cr.health.dead());
  EXPECT_EQ(cr.kills, c.counted ? 4 : 3);
  EXPECT_EQ(cr.score, c.counted ? 1200 : 1000);

  // The return value means that this hit killed, so a dead creature answers false even to a hit
  // larger than its full hit points.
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
                           // Both fields go into the name because gtest needs unique names within
                           // a suite, and either field alone repeats.
                           return std::to_string(info.param.parts) + "Parts" +
                                  (info.param.ragdoll ? "Ragdoll" : "Animated");
                         });

TEST(HealthUnitBody, PartsOutsideTheCreatureDoNotCount) {
  Creature cr(1);
  // These two parts would raise the count from 1 to 3, and make the kill count, if the search
  // covered the whole world instead of the creature's own objects.
  GameObject& other = cr.t.world->createObject("other");
  other.addComponent<RigidBodyPart>();
  other.addComponent<RigidBodyPart>();
  EXPECT_EQ(cr.health.rigidBodyPartCount(), 1);
  cr.health.applyDamage(500.0f, nullptr);
  EXPECT_EQ(cr.kills, 3);
}

TEST(HealthUnitBody, ScorePerKillDefaultsTo200AndOverkillCountsOnce) {
  Creature cr(3);
  EXPECT_EQ(cr.health.scorePerKill, 200);
  // A hit of a million against 100 hit points is still one kill worth 200, so the score goes from
  // 1000 to 1200 and the excess earns nothing.
  EXPECT_TRUE(cr.health.applyDamage(1.0e6f, nullptr));
  EXPECT_EQ(cr.kills, 4);
  EXPECT_EQ(cr.score, 1200);
}

TEST(HealthUnitBody, NullCountersAreSafe) {
  Creature cr(3);
  // The counters checked below belong to cr.run, which the health unit can no longer reach. With 3
  // parts this death would otherwise have been counted.
  cr.health.run = nullptr;
  EXPECT_TRUE(cr.health.applyDamage(100.0f, nullptr));
  EXPECT_TRUE(cr.health.dead());
  EXPECT_EQ(cr.kills, 3);
  EXPECT_EQ(cr.score, 1000);
}

TEST(HealthUnitHits, OnlyPositiveFiniteDamageLandsAndEveryLandedHitIsReported) {
  Creature cr(2);
  GameObject& hunter = cr.t.world->createObject("hunter");
  GameObject& dog = cr.t.world->createObject("dog");
  std::vector<GameObject*> told;
  // Keeps the attackers in the order they were reported, null included, so one comparison covers
  // the count, the order and the identity of the hits.
  cr.health.onHit = [&](GameObject* attacker) { told.push_back(attacker); };

  // NaN compares false with everything, so a check written only as damage <= 0 would let it
  // through and spoil the hit points.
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
  // The hits of 10, 10, 10 and 70 use up the 100 hit points exactly. A hit without an attacker is
  // reported as null and not dropped.
  EXPECT_EQ(told, (std::vector<GameObject*>{&hunter, &dog, nullptr, &hunter}));
  EXPECT_FLOAT_EQ(cr.health.hitPoints, 0.0f);
}

namespace {
// A creature of its own damage call, recording what reaches it.
class RecordingEntry : public DamageEntry {
 public:
  std::vector<int> calls;
  // Only records the call, so the death seen in the test must come from the health unit and not
  // from this override.
  void ApplyDamageToEnemy(int damage) override { calls.push_back(damage); }
};

// The entry takes an int, so the damage is cut towards zero: 12.7 becomes 12 and 0.5 becomes 0,
// yet both still kill. Huge values are capped at 1000000000, because converting a float beyond the
// int range is undefined behaviour.
struct EntryCase {
  const char* name;
  bool shot;          // through applyShot instead of applyDamage
  bool bodyShotPath;  // the rules that hold back the first two body hits
  float damage;
  int passed;  // the amount the entry is handed
};
}  // namespace

class HealthUnitEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HealthUnitEntry, TheFirstLandingHitGoesToTheCreaturesOwnCallAndIsItsDeath) {
  const EntryCase& c = GetParam();
  Creature cr(0);
  auto& entry = cr.root.addComponent<RecordingEntry>();
  int deaths = 0;
  int hits = 0;
  cr.health.onDeath = [&] { ++deaths; };
  cr.health.onHit = [&](GameObject*) { ++hits; };

  // The refused hit comes first, so it is clear that it neither reaches the entry nor uses up the
  // first landing hit.
  EXPECT_FALSE(cr.health.applyDamage(0.0f, nullptr)) << "a hit that does not land is no call";
  EXPECT_TRUE(entry.calls.empty());

  // The last two flags before the attacker are opposites, so each shot runs under exactly one of
  // the two rule sets. With the body-shot rules on, a first body hit would normally be held back;
  // here it must still reach the entry and kill.
  const bool killed = c.shot ? cr.health.applyShot(c.damage, false, !c.bodyShotPath, c.bodyShotPath, nullptr)
                             : cr.health.applyDamage(c.damage, nullptr);
  EXPECT_TRUE(killed) << "whatever the hit points: 100 against " << c.damage;
  EXPECT_TRUE(cr.health.dead());
  EXPECT_EQ(cr.health.hitPoints, 0.0f);
  EXPECT_EQ(entry.calls, std::vector<int>{c.passed});
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(cr.kills, 3) << "a body without parts counts no kill";

  EXPECT_FALSE(cr.health.applyDamage(50.0f, nullptr));
  // Uses the other flag values on purpose: once the creature is dead, no combination may reach the
  // entry or onDeath again.
  EXPECT_FALSE(cr.health.applyShot(50.0f, true, true, false, nullptr));
  EXPECT_EQ(entry.calls.size(), 1u) << "the dead are not called again";
  EXPECT_EQ(deaths, 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, HealthUnitEntry,
                         ::testing::Values(EntryCase{"Damage", false, false, 12.7f, 12},
                                           EntryCase{"SmallDamage", false, false, 0.5f, 0},
                                           EntryCase{"Shot", true, false, 30.0f, 30},
                                           EntryCase{"BodyShotRules", true, true, 30.0f, 30},
                                           EntryCase{"HugeDamage", false, false, 1.0e30f, 1000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HealthUnitDeath, OnDeathIsToldOnceForEveryKindOfDeath) {
  // With 0 parts the death is not counted as a kill and with 2 it is; onDeath must fire once
  // either way.
  for (int parts : {0, 2}) {
    Creature cr(parts);
    int deaths = 0;
    cr.health.onDeath = [&] {
      ++deaths;
      EXPECT_TRUE(cr.health.dead()) << "told after the creature is dead";
    };
    // Of three hits of 60, the first leaves 40, the second kills and the third falls on a dead
    // creature.
    cr.health.applyDamage(60.0f, nullptr);
    EXPECT_EQ(deaths, 0);
    cr.health.applyDamage(60.0f, nullptr);
    cr.health.applyDamage(60.0f, nullptr);
    EXPECT_EQ(deaths, 1) << parts << " parts";
  }
}

namespace {
class CountingSpawner : public PopUpSpawner {
 public:
  // Counts the requests per spawner, so the test can tell which one was asked and not just that a
  // pop-up appeared.
  int shown = 0;
  void instantiatPopUp(Vec3) override { ++shown; }
};
}  // namespace

TEST(HealthUnitPopUps, TheFirstLiveSpawnerWhenEnabledShowsTheKillingHit) {
  TestWorld t;
  World& w = *t.world;
  // The two unusable spawners are created before the live ones, so a search that took the first
  // spawner it met would return the wrong one. One has its component disabled, the other sits on
  // an inactive object.
  auto& off = w.createObject("off").addComponent<CountingSpawner>();
  off.setEnabled(false);
  GameObject& hiddenHolder = w.createObject("hidden");
  auto& hidden = hiddenHolder.addComponent<CountingSpawner>();
  hiddenHolder.setActive(false);
  auto& first = w.createObject("first").addComponent<CountingSpawner>();
  auto& second = w.createObject("second").addComponent<CountingSpawner>();
  EXPECT_EQ(PopUpSpawner::firstLive(w), &first);

  // The world owns the component, so the returned reference outlives the lambda. With 10 hit
  // points a single hit of 10 is the killing one.
  auto makeCreature = [&](const char* name) -> HealthUnit& {
    GameObject& o = w.createObject(name);
    auto& h = o.addComponent<HealthUnit>();
    h.hitPoints = 10.0f;
    return h;
  };
  HealthUnit& a = makeCreature("a");
  EXPECT_TRUE(a.applyDamage(10.0f, nullptr));
  EXPECT_EQ(first.shown, 1);

  // A spawner switched off before a creature is enabled is not the creature's.
  first.setEnabled(false);
  // Created after the switch, since the creature's spawner is settled when it is enabled.
  HealthUnit& b = makeCreature("b");
  EXPECT_TRUE(b.applyDamage(10.0f, nullptr));
  EXPECT_EQ(second.shown, 1);
  // The 1 is left over from the first creature's death; a second request to a switched-off or
  // hidden spawner would raise the sum.
  EXPECT_EQ(first.shown + off.shown + hidden.shown, 1);

  // None live: none asked, nothing breaks.
  w.destroy(second.gameObject());
  // A frame passes between the destroy and the next search, so nothing here depends on what
  // firstLive returns in between.
  w.runFrame();
  EXPECT_EQ(PopUpSpawner::firstLive(w), nullptr);
  HealthUnit& c = makeCreature("c");
  EXPECT_TRUE(c.applyDamage(10.0f, nullptr));
  EXPECT_EQ(first.shown + off.shown + hidden.shown, 1);
}
