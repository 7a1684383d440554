/*
 * Tracks by time alone what one source is playing: a main clip and a list of one-shots, each with
 * its seconds left. Starts and stops are recorded in the world's AudioSystem, while onUpdate
 * advances the clocks and lets sounds run out. A sound that ends by itself records no stop.
 */
#include "audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSystem.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

namespace engine {

float SoundSource::gameNow() const { return world().time().now; }

// A handle's slot and generation name this source alone, whatever else shares its object.
std::uint32_t SoundSource::sourceId() const {
  // Adding 1 keeps slot 0 from multiplying to 0, which would leave the generation alone as the id.
  return ((handleSlot() + 1u) * 2654435761u) ^ handleGeneration();
}

AudioPlacement SoundSource::placement() const {
  AudioPlacement p;
  p.sourceId = sourceId();
  p.position = transform().position();
  p.spatialBlend = spatialBlend;
  p.maxDistance = maxDistance;
  p.logarithmic = rolloff == Rolloff::Logarithmic;
  p.pitch = pitch;
  return p;
}

bool SoundSource::canPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  logWarning("cannot %s on '%s': the sound source is disabled or its object inactive", what,
             gameObject().name().c_str());
  return false;
}

void SoundSource::play() {
  if (!canPlay("play")) return;
  if (!clip) {
    logWarning("sound source on '%s' has no clip to play", gameObject().name().c_str());
    return;
  }
  playing_ = true;
  playbackSeconds_ = 0.0f;
  // The length is copied, so setting another clip during playback does not change when this one
  // ends.
  playingLength_ = std::max(0.0f, clip->lengthSeconds);
  audio(world()).record(AudioEventKind::Play, gameObject().name(), clip->name, volume, gameNow(),
                        placement());
}

void SoundSource::playOneShot(const SoundClip& oneShot, float volumeScale) {
  if (!canPlay("play a one-shot")) return;
  const std::size_t room = std::min(kMaxOneShots, world().limits().oneShotsPerSource);
  if (oneShotCount_ >= room) {
    const auto first = oneShotRemaining_.begin();
    // Moves the oldest to the end, where the smaller count drops it: 0.2, 0.5, 0.9 becomes 0.5,
    // 0.9, and the new sound goes last. The list therefore stays in starting order.
    std::rotate(first, first + 1, first + static_cast<std::ptrdiff_t>(oneShotCount_));
    --oneShotCount_;
    if (world().noteLimitReached(Capacity::OneShots)) {
      logWarning("sound source on '%s' plays %zu one-shots at once; the oldest makes way",
                 gameObject().name().c_str(), room);
    }
  }
  oneShotRemaining_[oneShotCount_++] = std::max(0.0f, oneShot.lengthSeconds);
  audio(world()).record(AudioEventKind::OneShot, gameObject().name(), oneShot.name, volume * volumeScale,
                        gameNow(), placement());
}

void SoundSource::stop() {
  // An idle source records nothing, so disabling a silent one leaves no stop event.
  if (!playing_ && oneShotCount_ == 0) return;
  // One event covers the main clip and the one-shots together. The clip may be unset when only
  // one-shots play, hence the empty name.
  audio(world()).record(AudioEventKind::Stop, gameObject().name(), clip ? clip->name : "", volume, gameNow(),
                        placement());
  playing_ = false;
  playbackSeconds_ = 0.0f;
  oneShotCount_ = 0;
}

void SoundSource::onStart() {
  if (playOnStart) play();
}

void SoundSource::onEnable() {
  // The first enable comes before content has set the clip; onStart covers that one.
  if (hasStarted() && playOnStart) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onUpdate() {
  if (!playing_ && oneShotCount_ == 0) return;  // nothing to advance: no need to ask the audio
  if (audio(world()).paused()) return;
  // Pitch is read anew each frame: at 2, a 0.1 second frame uses up 0.2 seconds of sound. A
  // negative pitch counts as 0 and holds the sounds in place.
  float step = world().time().deltaSeconds * std::max(0.0f, pitch);

  if (playing_) {
    playbackSeconds_ += step;
    if (playbackSeconds_ >= playingLength_) {
      if (loop && playingLength_ > 0.0f) {
        // Keeps the overshoot, so a clip of length 2 at 2.3 goes on from 0.3.
        playbackSeconds_ = std::fmod(playbackSeconds_, playingLength_);
      } else {
        playing_ = false;
        playbackSeconds_ = 0.0f;
      }
    }
  }

  // Closes the gaps in place and in order. kept never passes i, so no entry is overwritten before
  // it is read.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < oneShotCount_; ++i) {
    float remaining = oneShotRemaining_[i] - step;
    if (remaining > 0.0f) oneShotRemaining_[kept++] = remaining;
  }
  oneShotCount_ = kept;
}

}  // namespace engine
