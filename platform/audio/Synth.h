#pragma once

#include <string_view>
#include <vector>

namespace engine {

// A sound as samples: mono, -1..1, at `rate` samples a second.
struct PcmClip {
  int rate = 48000;
  std::vector<float> samples;
  float lengthSeconds() const { return rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f; }
};

// What a clip sounds like, from words in its name.
enum class SynthKind { Shot, SniperShot, Footstep, Roar, Bite, Click, Coins, Reload, Blip };

SynthKind synthKindFor(std::string_view clipName);

// Synthesises the clip a name asks for, so the game ships no sound files: the same name always
// gives the same samples (its noise is seeded by the name).
PcmClip synthesize(std::string_view clipName, int rate);

}  // namespace engine
