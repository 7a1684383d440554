#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The capacities a world's services keep to, one name each.
enum class Capacity : std::uint8_t {
  Tweens,             // tweens running at once (tween)
  NavAgents,          // agents walking in the navigation crowd (nav)
  OneShots,           // one-shot sounds playing at once on one source (audio)
  Particles,          // live particles of one particle field (render)
  Objects,            // scene objects alive at once (core)
  Components,         // components alive at once (core)
  Routines,           // routines running at once (core)
  RoutineFrameBytes,  // bytes of the routines' frame pool (core)
  DelayedCalls,       // delayed calls pending at once (core)
  Colliders,          // colliders registered with the physics (physics)
  Voices,             // sounds mixed at once by the audio output (window)
  DrawnInstances,     // instances of one mesh kind gathered into one frame's view (render)
  Marks,              // fading surface marks of one mark ring (render)
  InputNames,         // named keys, buttons and axes of the input table (input)
  AudioEvents,        // audio events one frame can hand to the output (audio)
  Count
};
const char* toString(Capacity capacity);

// What one world holds at most, given when the world is made (World's constructor) and fixed
// for its life. Each service makes its storage for its capacity when it is made (or, where said,
// when first needed), so play within the capacities does not allocate for it; what happens past
// one is said beside it. Each time a capacity is reached the world's limit probe counts it
// (World::limitHits, the console's `state`), and the first time it logs one warning.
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
  // the oldest particles, still live, and that is counted here as reaching the capacity. The same
  // holds for a mark ring's room (Capacity::Marks): a mark into a full ring replaces the oldest.

  // Scene objects alive at once, destroyed ones awaiting the end of the frame included. Past it
  // the world's lists (and the game's handle table) grow. [Limit: 1..1048576]
  std::size_t objects = 8192;
  // Components alive at once, as for objects. [Limit: 1..1048576]
  std::size_t components = 16384;
  // Routines running at once, nested ones included (a thousand creatures run some five thousand).
  // Past it the scheduler's tables grow. [Limit: 1..1048576]
  std::size_t routines = 8192;
  // Bytes of coroutine frames the world's routine pool carves (in 64-byte classes, 8 blocks of a
  // class at a time), kept for reuse. Past it a frame comes from the heap and goes back to it.
  // [Limit: 512 bytes..1 GiB]
  std::size_t routineFrameBytes = 4u << 20;
  // Delayed calls (Component::invoke) pending at once. Past it the scheduler's list grows.
  // [Limit: 1..1048576]
  std::size_t delayedCalls = 1024;
  // Colliders registered with the physics at once. Past it its tables grow. [Limit: 1..1048576]
  std::size_t colliders = 16384;
  // Sounds the window's audio output mixes at once. A further one replaces the oldest playing.
  // [Limit: 1..32, the mixer's own room]
  std::size_t voices = 32;
  // Instances of one mesh kind a frame's scene view gathers. Past it that kind's list grows.
  // [Limit: 1..1048576]
  std::size_t drawnInstances = 4096;
  // Names in the input table (keys, buttons, axes). A new name past it is refused with a warning.
  // [Limit: 1..256, the table's own room]
  std::size_t inputNames = 256;
  // The audio record's ring is fixed (AudioSystem::kEventCapacity, 256 events): more events
  // between two reads of the window's audio output, which reads once a frame, than the ring holds
  // lose the oldest unheard, and that is counted as Capacity::AudioEvents.
};

// How often each capacity was reached.
using LimitHits = std::array<std::uint64_t, static_cast<std::size_t>(Capacity::Count)>;

}  // namespace engine
