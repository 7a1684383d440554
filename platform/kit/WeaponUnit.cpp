#include "platform/kit/WeaponUnit.h"

namespace engine {

bool WeaponUnit::headShotRuleFor(int level) {
  // The body-shot objectives.
  switch (level) {
    case 21:
    case 22:
    case 25:
    case 26:
    case 29: return false;
    default: return true;
  }
}

void WeaponUnit::onStart() {
  level_ = levelNumber ? *levelNumber : 0;
  headShotRule_ = headShotRuleFor(level_);
}

}  // namespace engine
