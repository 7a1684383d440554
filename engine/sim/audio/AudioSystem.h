#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/World.h"
#include "math/Math.h"

namespace engine {

enum class AudioEventKind { Play, OneShot, Stop };

const char* toString(AudioEventKind kind);

// Where a sound was made and how it carries, taken when it starts: a source that moves or goes
// on afterwards does not change a sound already under way.
struct AudioPlacement {
  std::uint32_t sourceId = 0;  // tells the sounds of one source from another's on the same object
  Vec3 position{0.0f, 0.0f, 0.0f};
  float spatialBlend = 0.0f;   // 0 = flat 2D, 1 = fully positioned in 3D [Limit: 0..1, clamped]
  float maxDistance = 500.0f;  // metres [Limit: > 0; below 0.01 it counts as 0.01]
  bool logarithmic = true;     // roll-off: falls as 1 / distance, else linearly to maxDistance
  float pitch = 1.0f;
};

struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Play;
  std::string source;  // the name of the source's object
  std::string clip;
  float volume = 0.0f;    // source volume x one-shot scale; the master volume applies on output
  float gameTime = 0.0f;  // the world's game clock when it happened
  AudioPlacement placement;
};

struct AudioCounters {
  std::uint64_t plays = 0;
  std::uint64_t oneShots = 0;
  std::uint64_t stops = 0;
};

// The listener's side of sound: global pause, master volume, and a record of what played, which
// headless runs and tests read instead of a speaker. One per world (engine::audio(world)), so two
// games in one process neither hear nor pause each other; main-thread only.
class AudioSystem : public WorldService {
 public:
  static constexpr std::size_t kEventCapacity = 256;
  static constexpr std::size_t kNameRoom = 48;  // names up to this long are recorded without allocating

  AudioSystem();
  explicit AudioSystem(World& /*world*/) : AudioSystem() {}

  // While paused, sources hold their place: they still report playing but do not advance.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  void setMasterVolume(float volume);  // [Limit: 0..1, clamped; not finite asserts]
  float masterVolume() const { return masterVolume_; }

  void record(AudioEventKind kind, std::string_view source, std::string_view clip, float volume,
              float gameTime, const AudioPlacement& placement = {});
  // The most recent events, 0 being the oldest kept. [Limit: kEventCapacity]
  std::size_t eventCount() const { return count_; }
  const AudioEvent& event(std::size_t index) const;
  // Totals since the last clear, including events that have left the ring.
  const AudioCounters& counters() const { return counters_; }
  void clearEvents();

  // Back to start-up state: unpaused, full volume, nothing recorded.
  void reset();

 private:
  // Entries are overwritten in place, their strings made roomy up front.
  std::array<AudioEvent, kEventCapacity> ring_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  AudioCounters counters_;
  bool paused_ = false;
  float masterVolume_ = 1.0f;
};

// The world's audio system.
inline AudioSystem& audio(World& world) { return world.service<AudioSystem>(); }

}  // namespace engine
