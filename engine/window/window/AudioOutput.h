#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "audio/Mixer.h"
#include "audio/Synth.h"

namespace engine {

class World;

// The speakers: an SDL audio device playing what the audio system's sources play. Once a frame,
// update() turns the new play, one-shot and stop events into voices, with each source's volume
// and pitch and, for positioned sources, roll-off with distance (linear to the max distance, or
// logarithmic) and panning from the main camera (or the player), taken where and when each sound
// started; the global audio pause silences the device. Clips are synthesised from their names
// the first time they play, or ahead by prepare(), and kept.
class AudioOutput {
 public:
  static constexpr int kRate = 48000;  // samples a second

  // Opens the default device for the world's sounds; without one (no sound card, a CI machine)
  // the game plays silent.
  explicit AudioOutput(World& world);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return device_ != 0; }
  void update(World& world);
  // Synthesises these clips now, so that their first play in a level costs nothing.
  void prepare(std::span<const std::string> names);

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);
  const PcmClip& clipFor(const std::string& name);

  std::uint32_t device_ = 0;
  Mixer mixer_;
  std::map<std::string, std::unique_ptr<PcmClip>, std::less<>> clips_;
  std::uint64_t seen_ = 0;  // audio events already turned into voices
};

}  // namespace engine
