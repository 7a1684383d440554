#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

struct PcmClip;

// Mixes playing clips into interleaved stereo float frames. A fixed set of voices, no allocation;
// the caller keeps clips alive while they play and serialises calls with the audio thread.
class Mixer {
 public:
  static constexpr std::size_t kVoices = 32;  // the most voices; a further sound replaces the oldest

  // Voices in use, 1..kVoices (the world's WorldLimits::voices).
  explicit Mixer(std::size_t voices = kVoices);

  // Starts a clip. gain >= 0, finite (any other, or a pitch <= 0 or NaN, plays nothing); pan -1
  // left .. 1 right (clamped; NaN is the middle); pitch > 0 speeds it up (an infinite one plays
  // one sample). `tag` groups the voices of one source so they can be stopped together. False
  // when every voice was busy and the oldest sound was cut for it.
  bool play(const PcmClip& clip, float gain, float pan, float pitch, std::uint32_t tag);
  void stop(std::uint32_t tag);
  void stopAll();
  // Adds nothing while paused; sounds resume where they were.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  std::size_t playing() const;

  // Writes `frames` stereo frames (2 floats each) into out, replacing what was there.
  void mix(float* out, std::size_t frames);

  static constexpr float kKnee = 0.7f;  // the loudest sample the mix leaves untouched
  // Keeps a sample of the mix within -1..1 without a hard edge.
  static float limit(float sample);

 private:
  struct Voice {
    const PcmClip* clip = nullptr;
    double position = 0.0;  // samples into the clip
    float left = 0.0f, right = 0.0f, step = 1.0f;
    std::uint32_t tag = 0;
    std::uint64_t started = 0;
  };
  std::array<Voice, kVoices> voices_{};
  std::size_t voiceCount_;
  std::uint64_t starts_ = 0;
  bool paused_ = false;
};

}  // namespace engine
