/*
 * Maps level numbers to modes and saved keys, and keeps progress and coins in the PrefsStore the
 * caller passes. addCoins reads through coins, so the first amount added to an empty store lands
 * on top of the starting balance.
 */
#include "game/Progress.h"

#include <algorithm>
#include <limits>

#include "prefs/PrefsStore.h"

namespace hunt::progress {

int modeOf(int level) { return level <= 10 ? 1 : level <= 20 ? 2 : 3; }

const char* progressKeyFor(int level) {
  if (level <= 10) return "mode1";
  if (level <= 20) return "mode2";
  if (level <= 30) return "mode3";
  return nullptr;
}

void raiseProgress(engine::PrefsStore& prefs, int nextLevel) {
  const char* key = progressKeyFor(nextLevel);
  // A next level of 31 has no key, so nothing is stored.
  if (!key) return;
  if (nextLevel > prefs.getInt(key, 0)) prefs.setInt(key, nextLevel);
}

int coins(const engine::PrefsStore& prefs) { return prefs.getInt(kCoinsKey, kStartingCoins); }

void addCoins(engine::PrefsStore& prefs, int amount) {
  // A hand-edited balance near the limits must not overflow.
  prefs.setInt(kCoinsKey, saturatingAdd(coins(prefs), amount));
}

}  // namespace hunt::progress
