#pragma once

#include <cstdint>

#include "platform/core/Random.h"

namespace engine {
class World;
}

namespace app {

struct HunterTally {
  int shots = 0;
  int hits = 0;
  int headShots = 0;
};

// The autoplay player inside a level: it acts only through the input layer, as a person's hands
// would, and picks its targets from what the camera could see.
class AutoplayHunter {
 public:
  AutoplayHunter(engine::World& world, std::uint32_t seed);

  // A run of `level` begins; `headShots` when its objective asks for them.
  void begin(int level, bool headShots);
  // One frame of play, before the frame runs.
  void step();
  // The run has ended (a panel is up): hands off every control.
  void end();

  const HunterTally& tally() const { return tally_; }

 private:
  engine::World& world_;
  engine::Random random_;
  HunterTally tally_;
  int level_ = 0;
  bool headShots_ = false;
  bool playing_ = false;
};

}  // namespace app
