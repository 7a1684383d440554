/*
 * Checks how a level number maps to a mode and its save key, how raising progress writes that key,
 * and how the coin balance is kept. The cases that touch saved values each work on a fresh
 * PrefsStore, so nothing carries over from one to the next.
 */
#include "game/Progress.h"

#include <gtest/gtest.h>

#include <climits>

#include "prefs/PrefsStore.h"

using namespace hunt;

TEST(Progress, ModeAndKeyFollowTheTenLevelBlock) {
  struct Case {
    int level;
    int mode;
    const char* key;
  };
  // The levels sit on both sides of each block's edge: 10 is still mode 1 and 11 is mode 2. Level
  // 31, one past the last, keeps mode 3 but has no key.
  const Case cases[] = {{0, 1, "mode1"},  {1, 1, "mode1"},  {10, 1, "mode1"}, {11, 2, "mode2"},
                        {20, 2, "mode2"}, {21, 3, "mode3"}, {30, 3, "mode3"}, {31, 3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(progress::modeOf(c.level), c.mode);
    if (c.key) {
      EXPECT_STREQ(progress::progressKeyFor(c.level), c.key);
    } else {
      EXPECT_EQ(progress::progressKeyFor(c.level), nullptr);
    }
  }
}

TEST(Progress, RaisingOpensTheNextLevelAndNeverLowers) {
  struct Case {
    const char* name;
    const char* presetKey;
    int preset;
    int nextLevel;
    const char* key;
    int expected;  // -1: the key stays absent
  };
  const Case cases[] = {
      {"completing 9 opens 10", "mode1", 9, 10, "mode1", 10},
      {"completing 10 unlocks mode 2 at 11", nullptr, 0, 11, "mode2", 11},
      {"completing 20 unlocks mode 3 at 21", nullptr, 0, 21, "mode3", 21},
      {"replaying 3 with 8 open keeps 8", "mode1", 8, 4, "mode1", 8},
      {"completing 30 stores nothing", nullptr, 0, 31, "mode3", -1},
      {"a run with level 0 opens level 1", nullptr, 0, 1, "mode1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PrefsStore prefs;
    if (c.presetKey) prefs.setInt(c.presetKey, c.preset);
    progress::raiseProgress(prefs, c.nextLevel);
    // Checked both ways, so level 31 must not leave a mode3 key behind.
    EXPECT_EQ(prefs.hasKey(c.key), c.expected != -1);
    if (c.expected != -1) {
      EXPECT_EQ(prefs.getInt(c.key, 0), c.expected);
    }
  }
}

TEST(Progress, CoinsStartAtFiftyAndSaturate) {
  engine::PrefsStore prefs;
  EXPECT_EQ(progress::coins(prefs), 50);
  // Reading the default writes nothing, yet adding 200 builds on it: 50 + 200 = 250.
  EXPECT_FALSE(prefs.hasKey("coins"));
  progress::addCoins(prefs, 200);
  EXPECT_EQ(prefs.getInt("coins", 0), 250);
  prefs.setInt("coins", INT_MAX - 10);  // a hand-edited save
  // Only 10 below the limit, adding 400 would overflow an int, so the sum has to stop at INT_MAX.
  progress::addCoins(prefs, 400);
  EXPECT_EQ(prefs.getInt("coins", 0), INT_MAX);
}
