#pragma once

#include "math/Math.h"

namespace engine {
class PrefsStore;
}

namespace hunt {

// Saved progress: level numbers 1 to 30 in three modes of ten, the coin balance, the gun keys.
namespace progress {

inline constexpr int kLevelsPerMode = 10;
inline constexpr int kLevelCount = 30;
inline constexpr int kCoinsPerKill = 200;
inline constexpr int kStartingCoins = 50;  // what a new install holds, without anything stored
inline constexpr const char* kCoinsKey = "coins";

// 1 for levels up to 10, 2 for 11 to 20, 3 for 21 and above.
int modeOf(int level);
// "mode1", "mode2" or "mode3" by the ten-level block of the level; null for 31 and above.
const char* progressKeyFor(int level);
// Opens `nextLevel` in its mode's key when it is beyond what is stored; never lowers a key.
void raiseProgress(engine::PrefsStore& prefs, int nextLevel);

// Stored values may be anything a hand edit wrote: sums of them saturate.
using engine::math::saturatingAdd;

int coins(const engine::PrefsStore& prefs);
void addCoins(engine::PrefsStore& prefs, int amount);

}  // namespace progress
}  // namespace hunt
