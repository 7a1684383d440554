#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "core/AppContext.h"

namespace engine {

class World;

// The wall clock, in UTC, that dated game state (cool-downs kept across restarts) is measured on.
// The offset lets the console move it as a change of the device clock would; tests pin it to a
// fixed instant. One per running game (a service of its context, engine::utcClock(world)), so
// pinning or shifting one game's clock leaves another's alone; main thread only.
class UtcClock : public ContextService {
 public:
  using time_point = std::chrono::system_clock::time_point;

  UtcClock() = default;
  explicit UtcClock(AppContext& /*context*/) {}

  // Keeps the shifted clock inside what system_clock can hold (about 1677 to 2262).
  static constexpr double kMaxOffsetSeconds = 100.0 * 366 * 24 * 3600;
  static constexpr std::size_t kMaxQueued = 8;

  time_point now() {
    time_point base;
    if (queuedHead_ < queuedCount_) {
      base = queued_[queuedHead_++];
    } else {
      base = fixed_ ? fixedAt_ : std::chrono::system_clock::now();
    }
    return base + offset_;
  }

  // A value that is not finite reads as 0; larger shifts are clamped to kMaxOffsetSeconds.
  void setOffsetSeconds(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0;
    seconds = std::clamp(seconds, -kMaxOffsetSeconds, kMaxOffsetSeconds);
    offsetSeconds_ = seconds;
    offset_ = std::chrono::round<time_point::duration>(std::chrono::duration<double>(seconds));
  }
  double offsetSeconds() const { return offsetSeconds_; }

  // For tests: the clock stands still at `at`. The offset applies to fixed and queued readings.
  void setFixed(time_point at) {
    fixed_ = true;
    fixedAt_ = at;
  }
  void clearFixed() { fixed_ = false; }

  // For tests: the next readings, one per call to now() and in order, before the fixed time or
  // the system clock take over again. Lets a test make two readings in one step disagree.
  // Returns false, queueing nothing, when the queue is full. [Limit: kMaxQueued]
  bool queueReading(time_point at) {
    if (queuedHead_ == queuedCount_) queuedHead_ = queuedCount_ = 0;
    if (queuedCount_ == kMaxQueued) return false;
    queued_[queuedCount_++] = at;
    return true;
  }

  void reset() {
    fixed_ = false;
    queuedHead_ = queuedCount_ = 0;
    setOffsetSeconds(0.0);
  }

 private:
  double offsetSeconds_ = 0.0;
  time_point::duration offset_{};
  bool fixed_ = false;
  time_point fixedAt_{};
  std::array<time_point, kMaxQueued> queued_{};
  std::size_t queuedHead_ = 0;
  std::size_t queuedCount_ = 0;
};

// The clock of the game the world runs in.
UtcClock& utcClock(World& world);

}  // namespace engine
