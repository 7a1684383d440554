/*
 * Pins down which weapon slots a player receives, which slot ends up selected, and which shot rule
 * a weapon takes from the level. Each arsenal test builds an ArmedPlayer, sets the level and the
 * saved gun values, and then steps a frame, because the hand-out happens when the arsenal starts
 * and not when it is added. The level lives in one KitRun that arsenal and weapons share by
 * pointer, so a single write reaches them all. The last tests check the head-shot rule, first on a
 * lone weapon and then inside an arsenal.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "prefs/PrefsStore.h"
#include "tests/core/TestWorld.h"
#include "tests/support/KitRun.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// A player with one weapon object per slot, all children of the arsenal's object.
struct ArmedPlayer {
  // Declaration order matters: members are initialised from top to bottom, so the world must exist
  // before the player object, and the run before the level reference bound to it.
  TestWorld t;
  engine::test::KitRun run;
  int& level = run.levelNumber;
  GameObject& player = t.world->createObject("player");
  PlayerArsenal& arsenal = player.addComponent<PlayerArsenal>();
  // Indexed by slot number, which starts at 1, so entry 0 stays null and the array needs one extra
  // place.
  GameObject* weapons[PlayerArsenal::kSlots + 1] = {};

  explicit ArmedPlayer(bool weaponsStartInactive = false) {
    level = 1;
    arsenal.run = &run;
    for (int s = 1; s <= PlayerArsenal::kSlots; ++s) {
      GameObject& w = t.world->createObject("slot" + std::to_string(s), &player.transform());
      WeaponUnit& unit = w.addComponent<WeaponUnit>();
      unit.slot = s;
      unit.run = &run;
      // Switched off before a frame has run, so the arsenal must find weapons that are already
      // inactive when it starts.
      if (weaponsStartInactive) w.setActive(false);
      weapons[s] = &w;
    }
  }
  void own(const std::map<int, int>& guns) {
    for (auto [gun, value] : guns) engine::prefs(*t.world).setInt("gun" + std::to_string(gun), value);
  }
  std::set<int> carried() const {
    std::set<int> out;
    // Also asks for one number below and one above the valid slots, so an arsenal that claims a
    // slot out of range fails the set comparison.
    for (int s = 0; s <= PlayerArsenal::kSlots + 1; ++s) {
      if (arsenal.carries(s)) out.insert(s);
    }
    return out;
  }
  std::set<int> activeWeapons() const {
    std::set<int> out;
    for (int s = 1; s <= PlayerArsenal::kSlots; ++s) {
      if (weapons[s]->activeSelf()) out.insert(s);
    }
    return out;
  }
};

struct HandOutCase {
  const char* name;
  int level;
  std::map<int, int> guns;  // saved "gun<k>" values
  std::set<int> carried;
  int selected;
};

// Saved gun k opens slot k + 2, and only the value 1 counts as owned. Up to level 20 slot 1 comes
// for free; from 21 on only slots 6 to 8 are handed out. With guns 1 and 4 saved, level 12 gives
// 1, 3 and 6, while level 21 gives only 6. The highest slot handed out is the selected one, and 0
// means none.
const HandOutCase kHandOutCases[] = {
    {"Level1NoGuns", 1, {}, {1}, 1},
    {"Level5Gun0Gun5", 5, {{0, 1}, {5, 1}}, {1, 2, 7}, 7},
    {"Level20Gun3", 20, {{3, 1}}, {1, 5}, 5},
    {"Level21Gun1Gun4", 21, {{1, 1}, {4, 1}}, {6}, 6},
    {"Level25NoRifles", 25, {{0, 1}, {2, 1}}, {}, 0},
    {"Level0LikeEarlyLevels", 0, {{2, 1}}, {1, 4}, 4},
    {"ValueTwoIsNotOwned", 3, {{6, 2}, {1, 2}}, {1}, 1},
    {"ValueTwoRifleLate", 22, {{6, 2}, {5, 1}}, {7}, 7},
    {"EverythingEarly",
     10,
     {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
     {1, 2, 3, 4, 5, 6, 7, 8},
     8},
    {"EverythingLate", 30, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, {6, 7, 8}, 8},
    {"PistolsOnlyWithRifleEarly", 12, {{4, 1}, {1, 1}}, {1, 3, 6}, 6},
};
}  // namespace

class PlayerArsenalHandOut : public ::testing::TestWithParam<HandOutCase> {};

TEST_P(PlayerArsenalHandOut, CarriesWhatTheLevelAndSavedGunsAllowAndSelectsTheLastHandedOut) {
  const HandOutCase& c = GetParam();
  ArmedPlayer p;
  p.level = c.level;
  p.own(c.guns);
  p.t.frames(1);
  EXPECT_EQ(p.carried(), c.carried);
  EXPECT_EQ(p.arsenal.selectedSlot(), c.selected);
  // Selected slot 0 means empty hands, so no weapon object may be active in that case.
  std::set<int> expectedActive;
  if (c.selected) expectedActive.insert(c.selected);
  EXPECT_EQ(p.activeWeapons(), expectedActive);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerArsenalHandOut, ::testing::ValuesIn(kHandOutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerArsenalStart, HandsOutWhenItStartsReadingTheLevelAndSavesThen) {
  ArmedPlayer p;
  // No frame has run yet, so not even the free slot 1 may be carried.
  EXPECT_EQ(p.carried(), std::set<int>{});
  EXPECT_EQ(p.arsenal.selectedSlot(), 0);
  // Wired after the component was added but before its start: still taken into account.
  p.level = 21;
  // Level 21 withholds slot 1 and gun 5 opens slot 7, so the expected {7} needs both late values
  // to be read.
  p.own({{5, 1}});
  p.t.frames(1);
  EXPECT_EQ(p.carried(), (std::set<int>{7}));
  // Saves changed later do not hand out more.
  p.own({{6, 1}});
  // Gun 6 would open slot 8 if the saves were read again in either frame.
  p.t.frames(2);
  EXPECT_EQ(p.carried(), (std::set<int>{7}));
}

TEST(PlayerArsenalStart, WeaponObjectsThatStartInactiveAreStillHandedOut) {
  ArmedPlayer p(/*weaponsStartInactive=*/true);
  p.own({{0, 1}});
  p.t.frames(1);
  EXPECT_EQ(p.carried(), (std::set<int>{1, 2}));
  EXPECT_EQ(p.activeWeapons(), (std::set<int>{2}));
}

TEST(PlayerArsenalSelect, OnlyCarriedSlotsCanBeSelectedAndOnlyTheSelectedWeaponIsActive) {
  ArmedPlayer p;
  p.level = 8;
  p.own({{0, 1}, {4, 1}});
  p.t.frames(1);
  ASSERT_EQ(p.arsenal.selectedSlot(), 6);

  // Slots 1, 2 and 6 are carried here, so the list mixes slots without a weapon with numbers below
  // the first slot. A refusal must leave both the selection and the active weapon as they were.
  for (int refused : {0, 3, 5, 7, 8, 9, -1}) {
    EXPECT_FALSE(p.arsenal.select(refused)) << refused;
    EXPECT_EQ(p.arsenal.selectedSlot(), 6);
    EXPECT_EQ(p.activeWeapons(), (std::set<int>{6}));
  }
  EXPECT_TRUE(p.arsenal.select(2));
  EXPECT_EQ(p.arsenal.selectedSlot(), 2);
  EXPECT_EQ(p.activeWeapons(), (std::set<int>{2}));
  EXPECT_TRUE(p.arsenal.select(1));
  EXPECT_EQ(p.activeWeapons(), (std::set<int>{1}));
  EXPECT_EQ(p.arsenal.weapon(1), p.weapons[1]->getComponent<WeaponUnit>());
}

TEST(PlayerArsenalSelect, WithNothingCarriedNothingCanBeSelected) {
  ArmedPlayer p;
  // Slot 1 is no longer free from level 21 on, so without saved guns every slot stays empty.
  p.level = 26;
  p.t.frames(1);
  for (int s = 1; s <= PlayerArsenal::kSlots; ++s) EXPECT_FALSE(p.arsenal.select(s)) << s;
  EXPECT_EQ(p.arsenal.selectedSlot(), 0);
  EXPECT_EQ(p.activeWeapons(), std::set<int>{});
}

// ---- WeaponUnit ---------------------------------------------------------------------------

namespace {
struct RuleCase {
  int level;
  bool headShotRule;
};
}  // namespace

class WeaponUnitHeadShotRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(WeaponUnitHeadShotRule, TakenFromTheLevelWhenTheWeaponStarts) {
  const RuleCase& c = GetParam();
  TestWorld t;
  engine::test::KitRun run;
  int& level = run.levelNumber;
  level = 1;
  WeaponUnit& w = t.world->createObject("rifle").addComponent<WeaponUnit>();
  w.run = &run;
  level = c.level;  // read at start, not when added
  t.frames(1);
  EXPECT_EQ(w.headShotRule(), c.headShotRule);
  EXPECT_EQ(WeaponUnit::headShotRuleFor(c.level), c.headShotRule);
  // Level 21 lacks the head-shot rule and so takes the body-shot path; level 23 has the rule and
  // does not.
  EXPECT_EQ(w.usesBodyShotPath(), c.level >= 21 && !c.headShotRule);

  // Moves to a level with the opposite rule, so a weapon that read the level again would fail the
  // next check.
  level = c.headShotRule ? 21 : 1;  // later changes are not picked up
  t.frames(1);
  EXPECT_EQ(w.headShotRule(), c.headShotRule);
}

INSTANTIATE_TEST_SUITE_P(Levels, WeaponUnitHeadShotRule,
                         ::testing::Values(RuleCase{21, false}, RuleCase{22, false}, RuleCase{25, false},
                                           RuleCase{26, false}, RuleCase{29, false}, RuleCase{0, true},
                                           RuleCase{1, true}, RuleCase{20, true}, RuleCase{23, true},
                                           RuleCase{24, true}, RuleCase{27, true}, RuleCase{28, true},
                                           RuleCase{30, true}, RuleCase{31, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(WeaponUnitInArsenal, AWeaponSelectedLaterStillTakesTheLevelsRule) {
  ArmedPlayer p;
  p.level = 22;
  p.own({{4, 1}, {5, 1}});
  p.t.frames(1);
  ASSERT_EQ(p.arsenal.selectedSlot(), 7);
  EXPECT_TRUE(p.arsenal.weapon(7)->usesBodyShotPath());
  // Slot 6 was inactive while 7 was selected, so it gets a frame of its own before its rule is
  // read.
  ASSERT_TRUE(p.arsenal.select(6));
  p.t.frames(1);
  EXPECT_FALSE(p.arsenal.weapon(6)->headShotRule());
  EXPECT_TRUE(p.arsenal.weapon(6)->usesBodyShotPath());
}
