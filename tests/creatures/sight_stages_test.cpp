/*
 * Checks the single decisions behind a creature's hearing and sight as functions of plain values,
 * without a creature or a running clock. The tests are tables: inputs start from a known state, a
 * case alters what it is about, and the answer is compared. Values sit on and beside the
 * thresholds to fix whether a limit itself counts. Only the walk over hits needs a world, because
 * a hit refers to a real collider and its parent. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameObject.h"
#include "creatures/SightStages.h"
#include "physics/SphereCollider.h"
#include "tests/core/TestWorld.h"

using engine::Vec3;
using hunt::SightStages;

namespace {
// A unit vector on the ground, turned from +z towards +x: 0 degrees gives (0, 0, 1) and 90 gives
// (1, 0, 0). Negative angles fall on the other side.
Vec3 atDegrees(float degrees) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {std::sin(r), 0.0f, std::cos(r)};
}
}  // namespace

TEST(SightStages, PointsAreRaisedAlongTheirUp) {
  struct Case {
    Vec3 position, up;
    float height;
    Vec3 expected;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0.4f, {1.0f, 0.4f, 2.0f}},
      {{0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.5f, {0.5f, 2.0f, 0.0f}},  // a creature on a wall
      {{3.0f, 1.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, {3.0f, 1.0f, 3.0f}},  // the lean point's 0
  };
  // The result is position + up * height. For the creature on the wall, (0, 2, 0) plus 0.5 along
  // (1, 0, 0) gives (0.5, 2, 0): raised sideways, away from the wall, not upwards.
  for (const Case& c : cases) EXPECT_EQ(SightStages::raised(c.position, c.up, c.height), c.expected);
  // A quarter of the body's height: 1.8 / 4 = 0.45.
  EXPECT_FLOAT_EQ(SightStages::bodyAimHeight(1.8f), 0.45f);
}

TEST(SightStages, ShotsAreListenedForOnlyByACalmCreatureInRangeOfAnArmedPlayer) {
  struct Case {
    const char* name;
    void (*change)(SightStages::Listening&);
    bool listens;
  };
  // Each row after the first breaks one condition of a state that listens, so each condition is
  // shown to be enough by itself to stop it. Both limits are strict: exactly 2.5 s after a drop
  // and exactly at listen range are still refusals.
  const Case cases[] = {
      {"calm, in range, armed", [](SightStages::Listening&) {}, true},
      {"heard already", [](SightStages::Listening& l) { l.heardPlayer = true; }, false},
      {"hunting", [](SightStages::Listening& l) { l.huntPlayer = true; }, false},
      {"2.5 s after a drop", [](SightStages::Listening& l) { l.dropTime = l.now - 2.5f; }, false},
      {"2.6 s after a drop", [](SightStages::Listening& l) { l.dropTime = l.now - 2.6f; }, true},
      {"at listen range", [](SightStages::Listening& l) { l.distance = l.listenRange; }, false},
      {"on another creature", [](SightStages::Listening& l) { l.targetIsPlayerSide = false; }, false},
      {"unarmed", [](SightStages::Listening& l) { l.hasWeapon = false; }, false},
  };
  for (const Case& c : cases) {
    SightStages::Listening in;
    in.now = 100.0f;
    // 200 s before now, so that the drop plays no part unless a case moves it.
    in.dropTime = -100.0f;
    in.distance = 29.9f;
    in.listenRange = 30.0f;
    in.targetIsPlayerSide = true;
    in.hasWeapon = true;
    // Applied last, because the cases compute from the values above: 2.5 s after a drop becomes
    // 100 - 2.5 = 97.5, and the range case copies listenRange.
    c.change(in);
    EXPECT_EQ(SightStages::listensForShots(in), c.listens) << c.name;
  }
  // A loud shot is heard for 2 s after it started.
  EXPECT_TRUE(SightStages::shotHeard(10.0f, 11.99f));
  // Exactly 2 s is already too late, while 1.99 s in the line above is still heard.
  EXPECT_FALSE(SightStages::shotHeard(10.0f, 12.0f));
  // A start time of -10 lies 10 s back even at time zero, so a weapon that has not fired loudly is
  // not heard at the start of a game.
  EXPECT_FALSE(SightStages::shotHeard(-10.0f, 0.0f)) << "no loud shot yet";
}

TEST(SightStages, TheLeanPointIsSwappedInOnlyPastItsThresholds) {
  using Swap = SightStages::LeanSwap;
  struct Case {
    const char* name;
    float distance, lean;
    bool onLean, alert;
    Swap expected;
  };
  // Leaving the body takes all of these: farther than 2 m, inside the engagement range, leaning
  // more than 0.1 either way, and alert. Going back takes only one: nearer than 2 m or leaning
  // less than 0.1. Exactly on a threshold neither swap happens, so the current aim is kept.
  const Case cases[] = {
      {"far, leaning, alert", 5.0f, 0.5f, false, true, Swap::ToLean},
      {"leaning left counts too", 5.0f, -0.5f, false, true, Swap::ToLean},
      {"not alert", 5.0f, 0.5f, false, false, Swap::Keep},
      {"exactly 2 m", 2.0f, 0.5f, false, true, Swap::Keep},
      {"exactly 0.1", 5.0f, 0.1f, false, true, Swap::Keep},
      {"beyond the engagement range", 30.0f, 0.5f, false, true, Swap::Keep},
      {"on the lean point, within 2 m", 1.9f, 0.5f, true, true, Swap::ToBody},
      {"on the lean point, upright", 5.0f, 0.05f, true, false, Swap::ToBody},
      {"on the lean point, exactly 2 m", 2.0f, 0.5f, true, true, Swap::Keep},
      {"on the lean point, exactly 0.1", 5.0f, 0.1f, true, true, Swap::Keep},
      {"on the lean point, still leaning far off", 5.0f, 0.5f, true, true, Swap::Keep},
  };
  for (const Case& c : cases) {
    SightStages::Leaning in;
    in.distance = c.distance;
    in.attackRangeAmt = 30.0f;
    in.leanAmount = c.lean;
    in.hasLeanPoint = true;
    // Both flags come from one value, so the target is either the body or the lean point and never
    // both.
    in.targetIsBody = !c.onLean;
    in.targetIsLean = c.onLean;
    in.alert = c.alert;
    EXPECT_EQ(SightStages::leanSwap(in), c.expected) << c.name;
  }
  // Everything else here asks for the lean point; only hasLeanPoint is left at its default, so
  // that alone must keep the aim on the body.
  SightStages::Leaning noLean;
  noLean.distance = 5.0f;
  noLean.attackRangeAmt = 30.0f;
  noLean.leanAmount = 1.0f;
  noLean.targetIsBody = noLean.alert = true;
  EXPECT_EQ(SightStages::leanSwap(noLean), Swap::Keep) << "a player without a lean point";
}

TEST(SightStages, TheRangeEdgeIsStillInRange) {
  struct Case {
    float distance;
    bool in;
  };
  // The limit is inclusive, unlike the listen range: 30.0 counts as in range and 30.01 does not.
  for (Case c : {Case{0.0f, true}, Case{29.99f, true}, Case{30.0f, true}, Case{30.01f, false}}) {
    EXPECT_EQ(SightStages::inSightRange(c.distance, 30.0f), c.in) << c.distance;
  }
}

TEST(SightStages, OnlyAnUnalertCreatureIsBlindBehindAndBehindIsPastAbout117Degrees) {
  struct Case {
    const char* name;
    void (*change)(SightStages::Alertness&);
    bool blind;
  };
  // The first row is the one state with no reason to be alert; the others show which single change
  // lifts the blindness and which, like a search that ended 0.01 s ago, does not. A hit keeps the
  // creature alert for somewhere between 5 and 7 s.
  const Case alertness[] = {
      {"calm, on the player", [](SightStages::Alertness&) {}, true},
      {"hunting", [](SightStages::Alertness& a) { a.huntPlayer = true; }, false},
      {"searching", [](SightStages::Alertness& a) { a.timeout = a.now + 1.0f; }, false},
      {"search just over", [](SightStages::Alertness& a) { a.timeout = a.now - 0.01f; }, true},
      {"hit 5 s ago", [](SightStages::Alertness& a) { a.attackedTime = a.now - 5.0f; }, false},
      {"hit 7 s ago", [](SightStages::Alertness& a) { a.attackedTime = a.now - 7.0f; }, true},
      {"on another target", [](SightStages::Alertness& a) { a.targetIsPlayer = false; }, false},
      {"heard the player", [](SightStages::Alertness& a) { a.heardPlayer = true; }, false},
      {"the player sprints", [](SightStages::Alertness& a) { a.playerSprinting = true; }, false},
  };
  for (const Case& c : alertness) {
    SightStages::Alertness in;
    in.now = 100.0f;
    in.timeout = 0.0f;
    // 100 - (-16) = 116 s ago, long past the time a hit is remembered.
    in.attackedTime = -16.0f;
    in.targetIsPlayer = true;
    c.change(in);
    EXPECT_EQ(SightStages::blindBehind(in), c.blind) << c.name;
  }
  struct Angle {
    float degrees;
    bool behind;
  };
  const Vec3 forward{0.0f, 0.0f, 1.0f};
  // The cosine to the facing is about -0.438 at 116 degrees and -0.469 at 118, so the limit lies
  // between them. -118 has the same cosine as 118, so left and right are treated alike.
  for (Angle a : {Angle{0.0f, false}, Angle{90.0f, false}, Angle{116.0f, false}, Angle{118.0f, true},
                  Angle{180.0f, true}, Angle{-118.0f, true}}) {
    EXPECT_EQ(SightStages::isBehind(atDegrees(a.degrees), forward), a.behind) << a.degrees << " degrees";
  }
}

TEST(SightStages, AFriendlyCreatureCastsAgainstThePlayersLayersToo) {
  constexpr engine::LayerMask kSearch = 1059841;
  struct Case {
    const char* name;
    int faction;
    bool playerAttacked;
    int bodyLayer, leanLayer;
    engine::LayerMask expected;
  };
  // Two different layers, 8 and 12, show that each adds its own bit; when both are 8 the bit is
  // simply set once. A layer of -1 stands for an absent part and must add nothing, as it is no
  // valid bit position.
  const Case cases[] = {
      {"friendly", 1, false, 8, 8, kSearch | engine::layerBit(8)},
      {"friendly, lean point apart", 1, false, 8, 12, kSearch | engine::layerBit(8) | engine::layerBit(12)},
      {"friendly, no lean point", 1, false, 8, -1, kSearch | engine::layerBit(8)},
      {"friendly, no player", 1, false, -1, -1, kSearch},
      {"friendly told the player attacked it", 1, true, 8, 8, kSearch},
      {"hostile", 2, false, 8, 8, kSearch},
  };
  for (const Case& c : cases) {
    // The answer is passed on to castMask, so each row tests both functions together: faction 1 is
    // friendly only until the player has attacked it.
    const bool friendly = SightStages::friendlyToPlayer(c.faction, c.playerAttacked);
    EXPECT_EQ(SightStages::castMask(kSearch, friendly, c.bodyLayer, c.leanLayer), c.expected) << c.name;
  }
}

TEST(SightStages, HitsAreWalkedInTheOrderGiven) {
  engine::test::TestWorld t;
  // Makes an object with a sphere collider, under a parent if one is given. The parent link is
  // what lets a head count as the creature's own and the lean point as part of the player.
  auto part = [&](const char* name, engine::GameObject* parent) -> engine::Collider& {
    return t.world->createObject(name, parent ? &parent->transform() : nullptr)
        .addComponent<engine::SphereCollider>();
  };
  engine::Collider& self = part("Self", nullptr);
  engine::Collider& ownHead = part("OwnHead", &self.gameObject());
  engine::Collider& player = part("Player", nullptr);
  engine::Collider& lean = part("Lean", &player.gameObject());
  engine::Collider& wall = part("Wall", nullptr);
  // Fills in only the collider and the distance. The distances are made up and have nothing to do
  // with where the objects stand.
  auto hit = [](engine::Collider& c, float distance) {
    engine::RaycastHit h;
    h.collider = &c;
    h.distance = distance;
    return h;
  };
  enum class Seen { Yes, Blocked };
  struct Case {
    const char* name;
    std::vector<engine::RaycastHit> hits;
    bool friendly;
    Seen expected;
    const engine::Collider* targetHit;
  };
  // The creature's own parts are skipped, the target or its child ends the walk as seen, and
  // anything else ends it as blocked. Running out of hits also counts as seen, but with no target
  // hit. List order decides, not distance: with the wall at 6 m listed before the player at 5 m,
  // the view is blocked.
  const std::vector<Case> cases = {
      {"nothing hit", {}, false, Seen::Yes, nullptr},
      {"the target", {hit(player, 5.0f)}, false, Seen::Yes, &player},
      {"the target's child", {hit(lean, 5.0f)}, false, Seen::Yes, &lean},
      {"own head first", {hit(ownHead, 0.1f), hit(player, 5.0f)}, false, Seen::Yes, &player},
      {"a wall", {hit(player, 5.0f), hit(wall, 3.0f)}, false, Seen::Yes, &player},
      {"a wall listed first, though farther",
       {hit(wall, 6.0f), hit(player, 5.0f)},
       false,
       Seen::Blocked,
       nullptr},
      {"the body, for a friendly creature", {hit(player, 5.0f)}, true, Seen::Blocked, nullptr},
      {"the lean collider, for a friendly creature", {hit(lean, 5.0f)}, true, Seen::Blocked, nullptr},
      {"own head, for a friendly creature", {hit(ownHead, 0.1f)}, true, Seen::Yes, nullptr},
  };
  for (const Case& c : cases) {
    SightStages::Blockers blockers;
    blockers.target = &player.gameObject();
    blockers.self = &self.gameObject();
    // With these two set, the player's colliders block even though the player is also the target,
    // so they take precedence over the target match. Otherwise they stay unset and the same hit
    // counts as seen.
    if (c.friendly) {
      blockers.playerBody = &player;
      blockers.leanCollider = &lean;
    }
    const SightStages::Verdict verdict = SightStages::walkHits(c.hits, blockers);
    EXPECT_EQ(verdict.blocked, c.expected == Seen::Blocked) << c.name;
    // targetHit is null when no target was hit, so it is tested before its collider is read.
    EXPECT_EQ(verdict.targetHit ? verdict.targetHit->collider : nullptr, c.targetHit) << c.name;
  }
}

TEST(SightStages, InsideTheCapsuleIsWithinItsRadiusOfTheAxis) {
  // These are the centres of the round caps, not the ends of the shape: with a radius of 0.4 the
  // capsule reaches from 0.0 to 1.8. The point at 0.05 is 0.35 from the lower centre and inside;
  // the one at 1.85 is 0.45 from the upper and outside.
  const Vec3 bottom{0.0f, 0.4f, 0.0f}, top{0.0f, 1.4f, 0.0f};
  struct Case {
    const char* name;
    Vec3 point;
    bool inside;
  };
  const Case cases[] = {
      {"on the axis", {0.0f, 1.0f, 0.0f}, true},
      {"just inside the side", {0.39f, 0.9f, 0.0f}, true},
      {"on the surface", {0.4f, 0.9f, 0.0f}, false},
      {"in the bottom cap", {0.0f, 0.05f, 0.0f}, true},
      {"below the bottom cap", {0.0f, -0.05f, 0.0f}, false},
      {"above the top cap", {0.0f, 1.85f, 0.0f}, false},
      {"beside, 2 m off", {2.0f, 1.0f, 0.0f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SightStages::insideCapsule(bottom, top, 0.4f, c.point), c.inside) << c.name;
  // With equal ends the axis has no length, the case in which projecting a point onto it would
  // divide by zero.
  EXPECT_TRUE(SightStages::insideCapsule(top, top, 0.4f, top)) << "a sphere";
}

TEST(SightStages, ATargetCreatureIsHeardFightingWhileItsAttackIsRecentAndNear) {
  struct Case {
    const char* name;
    bool hunting;
    float otherAttackTime, distance;
    bool heard;
  };
  const float now = 50.0f;
  // The other creature's attack time is a moment that must still lie ahead: 52 against a now of 50
  // is heard, 50 against 50 is not. The range is strict too, so exactly 30 m is out, and hunting
  // the player overrules both.
  const Case cases[] = {
      {"attacked just now, near", false, now + 2.0f, 10.0f, true},
      {"attack time reached", false, now, 10.0f, false},
      {"at listen range", false, now + 1.0f, 30.0f, false},
      {"hunting the player", true, now + 2.0f, 10.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SightStages::hearsTargetFighting(c.hunting, c.otherAttackTime, now, c.distance, 30.0f), c.heard)
        << c.name;
  }
}
