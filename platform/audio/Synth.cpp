/*
 * Builds short sounds from formulas. synthesize picks a recipe through synthKindFor, sizes the
 * buffer, fills it sample by sample from the time t in seconds with sines, a sawtooth or noise
 * under decaying exponentials, and clamps the result. The name also seeds the noise, so two shot
 * names differ in grain, while Click, Coins and Blip use no noise and sound alike for every name
 * of their kind.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/core/TextMatch.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// A xorshift generator. The state must not be 0, because shifts and xors of 0 stay 0 and the noise
// would be constant.
struct Noise {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits run from 0 to 16777215; dividing gives 0 to 2, and the subtraction centres
    // that on zero.
    return static_cast<float>(state & 0xffffffU) / 8388607.5f - 1.0f;
  }
};

// FNV-1a over the name's bytes, with a hash of 0 replaced by 1 to keep Noise running.
std::uint32_t seedOf(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h ? h : 1u;
}
}  // namespace

// The first match wins and any substring counts, so the order of the tests matters: "gun_reload"
// is a Shot because "gun" is tested before "reload", and "crunch" is a Footstep because it
// contains "run".
SynthKind synthKindFor(std::string_view n) {
  if (containsIgnoringCase(n, "sniper")) return SynthKind::SniperShot;
  if (containsIgnoringCase(n, "shot") || containsIgnoringCase(n, "fire") || containsIgnoringCase(n, "gun") || containsIgnoringCase(n, "rifle") || containsIgnoringCase(n, "pistol")) return SynthKind::Shot;
  if (containsIgnoringCase(n, "reload")) return SynthKind::Reload;
  if (containsIgnoringCase(n, "step") || containsIgnoringCase(n, "foot") || containsIgnoringCase(n, "walk") || containsIgnoringCase(n, "run")) return SynthKind::Footstep;
  if (containsIgnoringCase(n, "roar") || containsIgnoringCase(n, "growl") || containsIgnoringCase(n, "vocal") || containsIgnoringCase(n, "call")) return SynthKind::Roar;
  if (containsIgnoringCase(n, "bite") || containsIgnoringCase(n, "attack") || containsIgnoringCase(n, "snap") || containsIgnoringCase(n, "hit")) return SynthKind::Bite;
  if (containsIgnoringCase(n, "click") || containsIgnoringCase(n, "button") || containsIgnoringCase(n, "impact")) return SynthKind::Click;
  if (containsIgnoringCase(n, "coin") || containsIgnoringCase(n, "reward") || containsIgnoringCase(n, "cash")) return SynthKind::Coins;
  return SynthKind::Blip;
}

PcmClip synthesize(std::string_view clipName, int rate) {
  PcmClip clip;
  clip.rate = rate;
  const float r = static_cast<float>(rate);
  Noise noise{seedOf(clipName)};
  // Half a second at 48000 samples a second gives 24000 zeroed samples; a rate of 0 gives an empty
  // clip.
  auto length = [&](float seconds) { clip.samples.assign(static_cast<std::size_t>(seconds * r), 0.0f); };
  float low = 0.0f;  // one-pole low-pass state
  switch (synthKindFor(clipName)) {
    case SynthKind::Shot:
    case SynthKind::SniperShot: {
      const bool sniper = synthKindFor(clipName) == SynthKind::SniperShot;
      length(sniper ? 0.9f : 0.45f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float crack = noise.next() * std::exp(-t * (sniper ? 9.0f : 16.0f));
        // Moves low 12% of the way to the crack at each sample, which keeps the dull part of the
        // noise. The step is per sample, so the tone shifts with the rate.
        low += (crack - low) * 0.12f;
        float thump = std::sin(kTau * 70.0f * t) * std::exp(-t * 14.0f);
        clip.samples[i] = 0.55f * crack + 0.5f * low + 0.45f * thump;
      }
      break;
    }
    case SynthKind::Footstep:
      length(0.12f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        low += (noise.next() - low) * 0.05f;
        clip.samples[i] = 1.6f * low * std::exp(-t * 40.0f);
      }
      break;
    case SynthKind::Roar: {
      length(1.3f);
      float phase = 0.0f;
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float pitch = 85.0f + 25.0f * std::sin(kTau * 0.8f * t) + 6.0f * std::sin(kTau * 23.0f * t);
        // The pitch wanders between about 54 and 116 Hz, so the phase is summed step by step;
        // pitch times t would make the wave jump as the pitch changes.
        phase += pitch / r;
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        low += (saw + 0.3f * noise.next() - low) * 0.08f;
        // Fades in over the first sixth of a second, then decays.
        float envelope = std::min(1.0f, t * 6.0f) * std::exp(-t * 1.6f);
        clip.samples[i] = 0.9f * low * envelope;
      }
      break;
    }
    case SynthKind::Bite:
      length(0.28f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // Each 45 ms stretch has 20 ms of full noise and then 30% of it, which breaks the sound
        // into crunches.
        float crunch = noise.next() * (std::fmod(t, 0.045f) < 0.02f ? 1.0f : 0.3f);
        clip.samples[i] = 0.7f * crunch * std::exp(-t * 9.0f);
      }
      break;
    case SynthKind::Click:
      length(0.04f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        clip.samples[i] = 0.5f * std::sin(kTau * 1200.0f * t) * std::exp(-t * 120.0f);
      }
      break;
    case SynthKind::Coins:
      length(0.5f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float a = std::sin(kTau * 988.0f * t) * std::exp(-t * 10.0f);
        // The second note starts 0.08 s late, and its sine counts from that moment so that it
        // begins at zero without a jump.
        float b = t > 0.08f ? std::sin(kTau * 1319.0f * (t - 0.08f)) * std::exp(-(t - 0.08f) * 7.0f) : 0.0f;
        clip.samples[i] = 0.35f * (a + b);
      }
      break;
    case SynthKind::Reload:
      length(0.35f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // Two bursts, at the start and from 0.22 to 0.25 s, with silence between them.
        float tick = (t < 0.02f || (t > 0.22f && t < 0.25f)) ? noise.next() : 0.0f;
        clip.samples[i] = 0.6f * tick;
      }
      break;
    case SynthKind::Blip:
      length(0.15f);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = static_cast<float>(i) / r;
        clip.samples[i] = 0.3f * std::sin(kTau * 660.0f * t) * std::exp(-t * 25.0f);
      }
      break;
  }
  // Layers can add up beyond full scale: the shot's weights alone sum to 1.5.
  for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
  return clip;
}

}  // namespace engine
