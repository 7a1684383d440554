#include "fps/ShotRules.h"

#include <algorithm>

namespace engine {

bool ShotRules::headShotRuleFor(int level) {
  switch (level) {
    case 21:
    case 22:
    case 25:
    case 26:
    case 29: return false;  // the body-shot objectives
    default: return true;
  }
}

float ShotRules::damageFor(float damage, float hitPoints, bool headHit, bool headShotRule, bool bodyShotPath,
                           int bodyShotsBefore) {
  if (headHit && headShotRule) return std::max(damage, hitPoints);
  if (bodyShotPath) {
    if (bodyShotsBefore + 1 >= kBodyShotsToKill) return std::max(damage, hitPoints);
    // Short of the third hit a creature keeps at least one hit point.
    return std::min(damage, std::max(0.0f, hitPoints - 1.0f));
  }
  return damage;
}

}  // namespace engine
