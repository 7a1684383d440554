#include "app/AutoplayHunter.h"

#include "platform/core/World.h"

namespace app {

AutoplayHunter::AutoplayHunter(engine::World& world, std::uint32_t seed) : world_(world), random_(seed) {}

void AutoplayHunter::begin(int level, bool headShots) {
  level_ = level;
  headShots_ = headShots;
  playing_ = true;
}

void AutoplayHunter::step() {
  if (!playing_) return;
}

void AutoplayHunter::end() { playing_ = false; }

}  // namespace app
