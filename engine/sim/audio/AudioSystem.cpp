/*
 * Records sound events in a fixed ring and counts them by kind, beside the pause flag and master
 * volume. record writes at next_ and moves it on; event reads back from the oldest entry kept.
 */
#include "audio/AudioSystem.h"

#include <cmath>

#include "core/Assert.h"
#include "math/Math.h"

namespace engine {

const char* toString(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::OneShot: return "one-shot";
    case AudioEventKind::Stop: return "stop";
  }
  return "?";
}

AudioSystem::AudioSystem() {
  for (AudioEvent& e : ring_) {
    e.source.reserve(kNameRoom);
    e.clip.reserve(kNameRoom);
  }
}

void AudioSystem::setMasterVolume(float volume) {
  ENGINE_ASSERT(std::isfinite(volume), "the master volume must be a finite number");
  masterVolume_ = math::clamp01(volume);
}

void AudioSystem::record(AudioEventKind kind, std::string_view source, std::string_view clip, float volume,
                         float gameTime, const AudioPlacement& placement) {
  AudioEvent& e = ring_[next_];
  e.kind = kind;
  // assign reuses the room reserved in the constructor, so short names cost no allocation.
  e.source.assign(source);
  e.clip.assign(clip);
  e.volume = volume;
  e.gameTime = gameTime;
  e.placement = placement;
  next_ = (next_ + 1) % kEventCapacity;
  if (count_ < kEventCapacity) ++count_;
  switch (kind) {
    case AudioEventKind::Play: ++counters_.plays; break;
    case AudioEventKind::OneShot: ++counters_.oneShots; break;
    case AudioEventKind::Stop: ++counters_.stops; break;
  }
}

// The reference is to a ring slot, which a later record may overwrite.
const AudioEvent& AudioSystem::event(std::size_t index) const {
  ENGINE_ASSERT(index < count_, "AudioSystem::event index is past eventCount()");
  // The capacity is added first so the unsigned sum cannot drop below zero. With 256 kept and
  // next_ at 10, index 0 gives slot 10, the oldest.
  return ring_[(next_ + kEventCapacity - count_ + index) % kEventCapacity];
}

void AudioSystem::clearEvents() {
  next_ = 0;
  count_ = 0;
  counters_ = {};
}

void AudioSystem::reset() {
  clearEvents();
  paused_ = false;
  masterVolume_ = 1.0f;
}

}  // namespace engine
