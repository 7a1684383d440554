#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The capacities a world's services keep to, one name each.
enum class Capacity : std::uint8_t {
  Tweens,     // tweens running at once (tween)
  NavAgents,  // agents walking in the navigation crowd (nav)
  OneShots,   // one-shot sounds playing at once on one source (audio)
  Particles,  // live particles of one particle field (render)
  Count
};
const char* toString(Capacity capacity);

// What one world holds at most, given when the world is made (World's constructor) and fixed
// for its life. Each service makes its storage for its capacity up front, so reaching one never
// allocates; what happens past one is said beside it. Each time a capacity is reached the world's
// limit probe counts it (World::limitHits, the console's `state`), and the first time it logs
// one warning.
struct WorldLimits {
  // Tweens running at once. A start past it sets its property to the end value at once.
  // [Limit: 1..4096]
  std::size_t tweens = 64;
  // Agents in the navigation crowd, its default budget (NavCrowdSettings::maxAgents, which a game
  // may set per mesh). An agent past it is refused and stays where it is. [Limit: 1..65535]
  int navAgents = 1024;
  // One-shot sounds playing at once on one sound source. A further one replaces the oldest.
  // [Limit: 1..8, the sources' own room]
  std::size_t oneShotsPerSource = 8;
  // A particle field's room is its own, given when it is made; a burst into a full field takes
  // the oldest particles, still live, and that is counted here as reaching the capacity.
};

// How often each capacity was reached.
using LimitHits = std::array<std::uint64_t, static_cast<std::size_t>(Capacity::Count)>;

}  // namespace engine
