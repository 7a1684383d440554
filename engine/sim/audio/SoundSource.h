#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/AudioSystem.h"
#include "audio/SoundClip.h"
#include "core/Component.h"

namespace engine {

enum class Rolloff { Linear, Logarithmic };

// Plays sound clips from its object. Playback follows the game clock scaled by the pitch, so a
// stopped clock or a paused AudioSystem holds every sound in place.
//
// One main clip (play/stop/isPlaying) plus fire-and-forget one-shots that mix over it; isPlaying
// reports the main clip only, stop() silences both. Disabling the component stops it; with
// playOnStart it plays again each time it is re-enabled.
class SoundSource : public Component {
 public:
  // Its room for one-shots at once; the world's WorldLimits::oneShotsPerSource may ask for less. A
  // further one-shot replaces the oldest (the world's limit probe counts it; the first warns).
  static constexpr std::size_t kMaxOneShots = 8;

  std::shared_ptr<const SoundClip> clip;  // content owns clips; shared so a source never dangles
  // [Limit: 0..1; above it the output's limiter bends it below full scale, and one that is not
  // finite is not played]
  float volume = 1.0f;
  float pitch = 1.0f;         // playback rate; 0 holds the sound [Limit: >= 0; below it, or NaN, holds]
  float spatialBlend = 0.0f;  // 0 = flat 2D, 1 = fully positioned in 3D [Limit: 0..1, clamped]
  float dopplerLevel = 1.0f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  // Metres; beyond it the attenuation stops falling. [Limit: > 0; below 0.01 it counts as 0.01]
  float maxDistance = 500.0f;
  Rolloff rolloff = Rolloff::Logarithmic;
  bool playOnStart = false;
  bool loop = false;

  // Starts the clip from its beginning, restarting it if it is already playing.
  void play();
  void playOneShot(const SoundClip& oneShot, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const { return playing_; }
  float playbackSeconds() const { return playbackSeconds_; }
  std::size_t activeOneShots() const { return oneShotCount_; }
  // Tells this source's sounds from those of any other source, on its object or elsewhere.
  std::uint32_t sourceId() const;

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  bool canPlay(const char* what) const;
  AudioPlacement placement() const;
  float gameNow() const;

  bool playing_ = false;
  float playbackSeconds_ = 0.0f;
  float playingLength_ = 0.0f;  // of the clip that play() started, in case content swaps clip
  std::array<float, kMaxOneShots> oneShotRemaining_{};  // oldest first
  std::size_t oneShotCount_ = 0;
};

}  // namespace engine
