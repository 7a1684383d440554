#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// A sound as samples: mono, -1..1, at `rate` samples a second.
struct PcmClip {
  int rate = 48000;
  std::vector<float> samples;
  float lengthSeconds() const {
    return rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f;
  }
};

// What a clip sounds like, from words in its name. Weapons come in three families: the pistol,
// the guns of the shop ("gun") and the scoped rifles ("rifle", "sniper").
enum class SynthKind {
  PistolShot,
  Shot,
  SniperShot,
  SilencedShot,
  PistolEmpty,
  GunEmpty,
  RifleEmpty,
  PistolReload,
  Reload,
  RifleReload,
  FleshImpact,
  GroundImpact,
  WoodImpact,
  Hurt,
  Death,
  PlayerHurt,
  PlayerDeath,
  Footstep,
  Roar,
  Bite,
  Click,
  Coins,
  Purchase,
  Blip,
};

SynthKind synthKindFor(std::string_view clipName);

// One voice of a sound, after the classic sound-effect generators' parameters: a wave at a
// sliding frequency under an attack / sustain (with punch) / decay envelope, through a low-pass
// and a high-pass filter. A sound mixes a few layers and is scaled to its level.
struct SynthLayer {
  enum class Wave { Square, Saw, Sine, Noise };
  Wave wave = Wave::Sine;
  float delay = 0.0f;        // seconds before this layer starts
  float attack = 0.0f;       // seconds rising to full level
  float sustain = 0.05f;     // seconds held, starting at 1 + punch and falling to 1
  float punch = 0.0f;        // extra level at the start of the sustain [Limit: >= 0]
  float decay = 0.1f;        // seconds falling to silence
  float decayPower = 1.0f;   // 1 falls linearly; higher falls fast first, as a bang does
  float frequency = 440.0f;  // Hz at the start; for noise, how often a new random value is drawn
  float slide = 0.0f;        // octaves a second
  float vibratoDepth = 0.0f, vibratoHz = 0.0f;  // depth as a fraction of the frequency
  float duty = 0.5f, dutySweep = 0.0f;          // of the square wave; sweep per second
  float lowPassHz = 0.0f;                       // 0: open
  float lowPassSweep = 0.0f;                    // octaves a second
  float highPassHz = 0.0f;                      // 0: open
  float gain = 1.0f;

  float seconds() const { return delay + attack + sustain + decay; }
};

struct SynthRecipe {
  static constexpr std::size_t kMaxLayers = 6;
  std::array<SynthLayer, kMaxLayers> layers{};
  std::size_t count = 0;
  float peak = 0.5f;  // the loudest sample, after mixing; sets the sound's level against the others
  // Creature cries vary their pitch by name within this fraction, so each kind has its own voice.
  float pitchSpread = 0.0f;

  float seconds() const;
};

const SynthRecipe& recipeFor(SynthKind kind);

// How long the clip of a name lasts once synthesised, without synthesising it.
float synthesizedSeconds(std::string_view clipName);

// Synthesises the clip a name asks for, so the game ships no sound files: the same name always
// gives the same samples (its noise is seeded by the name).
PcmClip synthesize(std::string_view clipName, int rate);

}  // namespace engine
