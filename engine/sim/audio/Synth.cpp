/*
 * Turns a clip's name into samples with no sound file behind it. Words in the name choose a
 * SynthKind, the kind picks a recipe from a table built once, and synthesize renders the recipe's
 * layers one after another into a single buffer before scaling the mix to the recipe's peak. A
 * hash of the name sets both the pitch and the seed of the one noise generator the layers draw
 * from in turn, so the order of the layers is part of the result. The length comes from the recipe
 * alone, which lets synthesizedSeconds answer without rendering.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/TextMatch.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;
// render caps new noise values at one per sample: at pitch 1 this draws each sample at 48000 or
// 44100 Hz output, but every second sample at 96000 Hz.
constexpr float kWhite = 48000.0f;  // a noise layer drawing a new value every sample
using Wave = SynthLayer::Wave;

// An xorshift generator. Its state must not be 0, because shifting and xoring 0 gives 0 for ever.
// The low 24 bits, 0 to 16777215, fit a float exactly; dividing by half that range and subtracting
// 1 maps them to -1..1.
struct Noise {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffffU) / 8388607.5f - 1.0f;
  }
};

// FNV-1a over the bytes of the name. The cast gives the same hash whether char is signed or not,
// and a hash of 0 becomes 1 because Noise cannot leave 0. Case counts here, though not in the
// choice of kind: "Roar" and "roar" share a recipe but get different seeds.
std::uint32_t seedOf(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h ? h : 1u;
}

bool anyOf(std::string_view n, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [n](std::string_view w) { return containsIgnoringCase(n, w); });
}

enum class Family { Pistol, Gun, Rifle };
// Rifle words are tested first, so a name with both "rifle" and "pistol" is a Rifle; a name with
// none of these words counts as Gun.
Family familyOf(std::string_view n) {
  if (anyOf(n, {"rifle", "sniper"})) return Family::Rifle;
  if (containsIgnoringCase(n, "pistol")) return Family::Pistol;
  return Family::Gun;
}

// ---- The recipes --------------------------------------------------------------------------

SynthLayer& add(SynthRecipe& r, Wave wave, float hz, float sustain, float decay, float gain) {
  // There is room for kMaxLayers (6) layers and no check here, so a recipe must not add a seventh;
  // Reload and RifleReload already use all six. The reference returned points into r and lets the
  // caller set the remaining fields.
  SynthLayer& l = r.layers[r.count++];
  l = SynthLayer{};
  l.wave = wave;
  l.frequency = hz;
  l.sustain = sustain;
  l.decay = decay;
  l.gain = gain;
  return l;
}

// A short band of noise: the click of metal on metal, a splinter, a crunch.
SynthLayer& clack(SynthRecipe& r, float delay, float highPassHz, float lowPassHz, float decay, float gain) {
  // After one millisecond at full level the cubic decay falls fast: halfway through it the level
  // is 0.5^3 = 0.125. A cutoff of 0 leaves that filter out.
  SynthLayer& l = add(r, Wave::Noise, kWhite, 0.001f, decay, gain);
  l.delay = delay;
  l.decayPower = 3.0f;
  l.highPassHz = highPassHz;
  l.lowPassHz = lowPassHz;
  return l;
}

// A low sine falling in pitch: the body of a bang, a knock or a thud.
SynthLayer& thump(SynthRecipe& r, float delay, float hz, float slide, float decay, float gain) {
  // A negative slide lowers the pitch by that many octaves a second. PistolShot's 150 Hz at -2.5
  // has fallen to about 121 Hz when the layer ends 0.125 s later.
  SynthLayer& l = add(r, Wave::Sine, hz, 0.005f, decay, gain);
  l.delay = delay;
  l.slide = slide;
  l.decayPower = 2.0f;
  return l;
}

// A coin's ring: a square wave softened by a low-pass.
SynthLayer& ping(SynthRecipe& r, float delay, float hz, float decay, float gain) {
  SynthLayer& l = add(r, Wave::Square, hz, 0.01f, decay, gain);
  l.delay = delay;
  l.decayPower = 2.0f;
  l.lowPassHz = 4500.0f;
  return l;
}

// A gunshot is a noise burst with a fast decay over a low thump.
SynthLayer& blast(SynthRecipe& r, float decay, float lowPassHz, float sweep, float gain) {
  // The punch of 1 starts the burst at twice its level and brings it back to 1 within 5 ms. With a
  // decay power of 4, the level is down to 0.5^4 = 0.0625 halfway through the decay.
  SynthLayer& l = add(r, Wave::Noise, kWhite, 0.005f, decay, gain);
  l.punch = 1.0f;
  l.decayPower = 4.0f;
  l.lowPassHz = lowPassHz;
  l.lowPassSweep = sweep;
  return l;
}

// Builds one kind's recipe. Gains only balance the layers within a sound, since synthesize
// rescales the mix; peak is what sets its loudness against other sounds. Delays place the steps of
// a sound in time, and the layer that ends last sets its length. A new kind needs a case here, or
// its recipe has no layers and is empty.
SynthRecipe make(SynthKind kind) {
  SynthRecipe r;
  switch (kind) {
    case SynthKind::PistolShot: {
      r.peak = 0.85f;
      blast(r, 0.22f, 7000.0f, -2.5f, 1.0f).highPassHz = 200.0f;
      thump(r, 0.0f, 150.0f, -2.5f, 0.12f, 0.9f);
      SynthLayer& crack = add(r, Wave::Square, 1100.0f, 0.002f, 0.03f, 0.3f);
      crack.slide = -5.0f;
      crack.duty = 0.35f;
      crack.lowPassHz = 4000.0f;
      break;
    }
    case SynthKind::Shot: {
      r.peak = 0.9f;
      blast(r, 0.35f, 4500.0f, -2.0f, 1.0f).highPassHz = 120.0f;
      thump(r, 0.0f, 95.0f, -2.0f, 0.18f, 1.0f);
      // At 3000 Hz each random value is held for 16 samples at 48000 Hz output, which makes a
      // coarser noise than kWhite.
      SynthLayer& rumble = add(r, Wave::Noise, 3000.0f, 0.0f, 0.4f, 0.35f);
      rumble.delay = 0.01f;
      rumble.decayPower = 2.0f;
      rumble.lowPassHz = 900.0f;
      break;
    }
    case SynthKind::SniperShot: {
      r.peak = 0.95f;
      SynthLayer& crack = blast(r, 0.08f, 0.0f, 0.0f, 0.8f);
      crack.punch = 1.5f;
      crack.decayPower = 3.0f;
      crack.highPassHz = 1500.0f;
      blast(r, 0.5f, 3000.0f, -1.5f, 1.0f).highPassHz = 60.0f;
      thump(r, 0.0f, 60.0f, -1.0f, 0.3f, 1.1f);
      // This tail runs from 0.05 s to 1.05 s and so sets the length of the whole sound; the other
      // layers are over by 0.505 s.
      SynthLayer& echo = add(r, Wave::Noise, 2000.0f, 0.0f, 1.0f, 0.45f);
      echo.delay = 0.05f;
      echo.decayPower = 2.5f;
      echo.lowPassHz = 500.0f;
      break;
    }
    case SynthKind::SilencedShot:
      r.peak = 0.45f;
      blast(r, 0.09f, 1800.0f, 0.0f, 1.0f).highPassHz = 150.0f;
      thump(r, 0.0f, 220.0f, -3.0f, 0.06f, 0.7f);
      clack(r, 0.03f, 3000.0f, 0.0f, 0.02f, 0.3f);  // the action cycling
      break;
    case SynthKind::PistolEmpty:
      r.peak = 0.35f;
      add(r, Wave::Square, 2400.0f, 0.0f, 0.008f, 1.0f).lowPassHz = 6000.0f;
      clack(r, 0.0f, 3000.0f, 0.0f, 0.02f, 0.6f);
      clack(r, 0.028f, 3500.0f, 0.0f, 0.01f, 0.35f);  // the striker resets
      break;
    case SynthKind::GunEmpty:
      r.peak = 0.35f;
      add(r, Wave::Square, 1500.0f, 0.0f, 0.012f, 1.0f).lowPassHz = 5000.0f;
      clack(r, 0.0f, 2000.0f, 0.0f, 0.02f, 0.6f);
      clack(r, 0.045f, 2500.0f, 0.0f, 0.012f, 0.5f);  // the hammer falls on nothing
      break;
    case SynthKind::RifleEmpty: {
      r.peak = 0.38f;
      SynthLayer& pin = add(r, Wave::Square, 900.0f, 0.0f, 0.02f, 1.0f);
      pin.slide = -3.0f;
      pin.lowPassHz = 3000.0f;
      clack(r, 0.0f, 1200.0f, 6000.0f, 0.03f, 0.7f);
      break;
    }
    case SynthKind::PistolReload:
      r.peak = 0.5f;
      clack(r, 0.0f, 1500.0f, 8000.0f, 0.03f, 0.8f);  // magazine out
      clack(r, 0.35f, 800.0f, 5000.0f, 0.04f, 1.0f);  // magazine in
      thump(r, 0.35f, 300.0f, -2.0f, 0.04f, 0.4f);
      clack(r, 0.6f, 2500.0f, 0.0f, 0.05f, 0.9f);  // slide released
      add(r, Wave::Square, 1800.0f, 0.0f, 0.03f, 0.25f).delay = 0.6f;
      // add has already raised count, so count - 1 is the square layer added just above.
      r.layers[r.count - 1].slide = -6.0f;
      break;
    case SynthKind::Reload: {
      r.peak = 0.5f;
      clack(r, 0.0f, 1000.0f, 6000.0f, 0.04f, 0.8f);  // magazine out
      SynthLayer& scrape = add(r, Wave::Noise, 6000.0f, 0.1f, 0.05f, 0.25f);
      scrape.delay = 0.1f;
      scrape.attack = 0.05f;
      scrape.highPassHz = 2500.0f;
      scrape.lowPassHz = 8000.0f;
      clack(r, 0.5f, 700.0f, 4000.0f, 0.05f, 1.0f);  // magazine in
      thump(r, 0.5f, 220.0f, -2.0f, 0.06f, 0.5f);
      clack(r, 0.8f, 1500.0f, 0.0f, 0.03f, 0.8f);   // charging handle back
      clack(r, 0.95f, 1200.0f, 0.0f, 0.05f, 1.0f);  // and home
      break;
    }
    case SynthKind::RifleReload: {
      r.peak = 0.5f;
      clack(r, 0.0f, 2000.0f, 8000.0f, 0.03f, 0.7f);  // bolt up
      SynthLayer& back = add(r, Wave::Noise, 9000.0f, 0.12f, 0.04f, 0.35f);
      back.delay = 0.15f;
      back.attack = 0.02f;
      back.highPassHz = 1800.0f;
      back.lowPassHz = 7000.0f;
      back.slide = -1.0f;
      clack(r, 0.55f, 900.0f, 5000.0f, 0.04f, 0.8f);  // a round in
      SynthLayer& forward = add(r, Wave::Noise, 7000.0f, 0.08f, 0.03f, 0.35f);
      forward.delay = 0.85f;
      forward.attack = 0.02f;
      forward.highPassHz = 1800.0f;
      forward.lowPassHz = 7000.0f;
      // The noise is redrawn faster as the bolt goes forward, where the backward stroke slows
      // down, so the two strokes sound different.
      forward.slide = 1.0f;
      clack(r, 1.05f, 700.0f, 4000.0f, 0.06f, 1.0f);  // bolt down
      thump(r, 1.05f, 180.0f, -2.0f, 0.08f, 0.6f);
      break;
    }
    case SynthKind::FleshImpact: {
      r.peak = 0.55f;
      SynthLayer& body = add(r, Wave::Noise, kWhite, 0.003f, 0.12f, 1.0f);
      body.punch = 0.5f;
      body.decayPower = 2.5f;
      body.lowPassHz = 1200.0f;
      thump(r, 0.0f, 110.0f, -2.0f, 0.1f, 0.8f);
      clack(r, 0.005f, 2000.0f, 6000.0f, 0.04f, 0.25f);  // the wet slap
      break;
    }
    case SynthKind::GroundImpact: {
      r.peak = 0.5f;
      SynthLayer& dirt = blast(r, 0.18f, 2500.0f, -2.0f, 1.0f);
      dirt.punch = 0.3f;
      dirt.decayPower = 3.0f;
      dirt.highPassHz = 100.0f;
      thump(r, 0.0f, 75.0f, -1.0f, 0.12f, 0.6f);
      SynthLayer& debris = add(r, Wave::Noise, 8000.0f, 0.0f, 0.2f, 0.2f);
      debris.delay = 0.04f;
      debris.decayPower = 2.0f;
      debris.highPassHz = 3000.0f;
      break;
    }
    case SynthKind::WoodImpact: {
      r.peak = 0.5f;
      SynthLayer& knock = add(r, Wave::Square, 420.0f, 0.002f, 0.12f, 0.7f);
      knock.decayPower = 3.0f;
      knock.lowPassHz = 1500.0f;
      thump(r, 0.0f, 230.0f, -0.5f, 0.15f, 0.6f);
      clack(r, 0.0f, 1500.0f, 0.0f, 0.03f, 0.6f);  // splinters
      break;
    }
    case SynthKind::Hurt: {
      r.peak = 0.6f;
      // Names move the pitch between 0.85 and 1.15 of the recipe's, so the 260 Hz cry starts
      // between 221 and 299 Hz.
      r.pitchSpread = 0.15f;
      SynthLayer& cry = add(r, Wave::Saw, 260.0f, 0.08f, 0.35f, 1.0f);
      cry.attack = 0.02f;
      cry.punch = 0.6f;
      cry.decayPower = 1.5f;
      cry.slide = -1.2f;
      cry.vibratoDepth = 0.06f;
      cry.vibratoHz = 22.0f;
      cry.lowPassHz = 1800.0f;
      SynthLayer& breath = add(r, Wave::Noise, kWhite, 0.05f, 0.25f, 0.35f);
      breath.attack = 0.01f;
      breath.lowPassHz = 1200.0f;
      breath.highPassHz = 200.0f;
      break;
    }
    case SynthKind::Death: {
      r.peak = 0.65f;
      r.pitchSpread = 0.15f;
      // Two nearly equal saws, 200 and 203 Hz before the name's pitch is applied, drift in and out
      // of step about three times a second at the start, which thickens the voice. The second has
      // half the gain.
      for (float detune : {1.0f, 1.015f}) {
        SynthLayer& wail = add(r, Wave::Saw, 200.0f * detune, 0.35f, 1.1f, detune > 1.0f ? 0.5f : 1.0f);
        wail.attack = 0.05f;
        wail.punch = 0.4f;
        wail.decayPower = 1.3f;
        wail.slide = -0.9f;
        wail.vibratoDepth = 0.1f;
        wail.vibratoHz = 7.0f;
        wail.lowPassHz = 1400.0f;
        wail.lowPassSweep = -1.0f;
      }
      SynthLayer& breath = add(r, Wave::Noise, kWhite, 0.3f, 0.8f, 0.3f);
      breath.attack = 0.05f;
      breath.lowPassHz = 900.0f;
      breath.highPassHz = 100.0f;
      thump(r, 1.2f, 55.0f, -0.5f, 0.3f, 0.7f);  // the body falls
      clack(r, 1.2f, 0.0f, 400.0f, 0.25f, 0.6f).decayPower = 2.0f;
      break;
    }
    case SynthKind::PlayerHurt: {
      r.peak = 0.55f;
      SynthLayer& grunt = add(r, Wave::Saw, 170.0f, 0.06f, 0.22f, 1.0f);
      grunt.attack = 0.01f;
      grunt.punch = 0.5f;
      grunt.decayPower = 1.5f;
      grunt.slide = -1.5f;
      grunt.lowPassHz = 1100.0f;
      SynthLayer& breath = add(r, Wave::Noise, kWhite, 0.0f, 0.18f, 0.3f);
      breath.lowPassHz = 800.0f;
      breath.highPassHz = 150.0f;
      thump(r, 0.0f, 60.0f, -1.0f, 0.15f, 0.5f);  // the blow
      break;
    }
    case SynthKind::PlayerDeath: {
      r.peak = 0.6f;
      SynthLayer& groan = add(r, Wave::Saw, 150.0f, 0.25f, 0.9f, 1.0f);
      groan.attack = 0.02f;
      groan.punch = 0.3f;
      groan.slide = -0.8f;
      groan.vibratoDepth = 0.05f;
      groan.vibratoHz = 5.0f;
      groan.lowPassHz = 900.0f;
      groan.lowPassSweep = -1.0f;
      SynthLayer& breath = add(r, Wave::Noise, kWhite, 0.2f, 0.7f, 0.3f);
      breath.lowPassHz = 600.0f;
      thump(r, 0.9f, 55.0f, 0.0f, 0.12f, 0.8f);  // the last heartbeats
      // The groan has ended at 1.17 s, so this weaker beat is heard alone.
      thump(r, 1.3f, 55.0f, 0.0f, 0.12f, 0.6f);
      break;
    }
    case SynthKind::Footstep:
      r.peak = 0.5f;
      clack(r, 0.0f, 0.0f, 350.0f, 0.12f, 1.0f).decayPower = 2.0f;
      thump(r, 0.0f, 60.0f, 0.0f, 0.08f, 0.6f);
      break;
    case SynthKind::Roar: {
      r.peak = 0.75f;
      SynthLayer& voice = add(r, Wave::Saw, 85.0f, 0.3f, 0.85f, 1.0f);
      voice.attack = 0.16f;
      voice.vibratoDepth = 0.25f;
      voice.vibratoHz = 3.0f;
      voice.lowPassHz = 700.0f;
      // Attack, sustain, decay and vibrato match those of the voice above, so the two keep their
      // 2:1 ratio throughout.
      SynthLayer& under = add(r, Wave::Saw, 42.5f, 0.3f, 0.85f, 0.5f);  // an octave below
      under.attack = 0.16f;
      under.vibratoDepth = 0.25f;
      under.vibratoHz = 3.0f;
      under.lowPassHz = 300.0f;
      SynthLayer& breath = add(r, Wave::Noise, kWhite, 0.3f, 0.8f, 0.4f);
      breath.attack = 0.16f;
      breath.lowPassHz = 500.0f;
      break;
    }
    case SynthKind::Bite:
      r.peak = 0.65f;
      // The crunches start 50 ms apart and last 41 ms each, so a short gap keeps them separate.
      clack(r, 0.0f, 200.0f, 3500.0f, 0.04f, 1.0f).decayPower = 2.0f;  // crunch, crunch, crunch
      clack(r, 0.05f, 200.0f, 3500.0f, 0.04f, 0.8f).decayPower = 2.0f;
      clack(r, 0.1f, 200.0f, 3500.0f, 0.04f, 0.6f).decayPower = 2.0f;
      thump(r, 0.0f, 160.0f, -2.0f, 0.08f, 0.7f);  // the jaws close
      add(r, Wave::Square, 700.0f, 0.0f, 0.02f, 0.3f).slide = -6.0f;
      break;
    case SynthKind::Click:
      r.peak = 0.5f;
      add(r, Wave::Sine, 1200.0f, 0.0f, 0.04f, 1.0f).decayPower = 4.0f;
      break;
    case SynthKind::Coins:
      r.peak = 0.45f;
      // Each coin starts 80 ms after the one before, while the earlier ones still ring.
      ping(r, 0.0f, 1319.0f, 0.35f, 1.0f);  // a cascade of coins
      ping(r, 0.08f, 1568.0f, 0.35f, 0.9f);
      ping(r, 0.16f, 1976.0f, 0.35f, 0.85f);
      ping(r, 0.24f, 2637.0f, 0.5f, 0.8f);
      clack(r, 0.24f, 6000.0f, 0.0f, 0.5f, 0.1f).decayPower = 2.0f;
      break;
    case SynthKind::Purchase: {
      r.peak = 0.45f;
      clack(r, 0.0f, 2500.0f, 9000.0f, 0.06f, 0.7f);  // the drawer
      ping(r, 0.05f, 1568.0f, 0.45f, 1.0f);
      ping(r, 0.12f, 2093.0f, 0.45f, 1.0f);
      SynthLayer& rattle = add(r, Wave::Noise, 12000.0f, 0.1f, 0.2f, 0.2f);
      rattle.delay = 0.12f;
      rattle.attack = 0.02f;
      rattle.highPassHz = 4000.0f;
      break;
    }
    case SynthKind::Blip:
      r.peak = 0.3f;
      add(r, Wave::Sine, 660.0f, 0.0f, 0.15f, 1.0f).decayPower = 3.0f;
      break;
  }
  return r;
}

// Blip must stay the last enumerator: a kind added after it would fall outside the recipe table.
constexpr std::size_t kKinds = static_cast<std::size_t>(SynthKind::Blip) + 1;

// The share of the gap to its input that a one-pole filter closes in each sample: near 0 it hardly
// moves, at 1 it follows at once. For 1000 Hz at 48000 samples a second it is about 0.12.
float onePole(float hz, float rate) { return std::clamp(1.0f - std::exp(-kTau * hz / rate), 0.0f, 1.0f); }

// Adds one layer to out, which must already have its full size. Each sample takes the wave at the
// current phase, filters it, then applies envelope and gain; with the envelope last, the filters
// cannot ring on past the layer's end.
void render(const SynthLayer& l, float pitch, Noise& noise, float rate, std::vector<float>& out) {
  const auto start = static_cast<std::size_t>(l.delay * rate);
  const auto length = static_cast<std::size_t>((l.attack + l.sustain + l.decay) * rate);
  // Noise can change at most once per sample, while a tone must stay below half the sample rate to
  // be represented.
  const float top = l.wave == Wave::Noise ? rate : rate * 0.5f;
  // held is drawn for tonal waves too, and again at each wrap of the phase below. Changing any
  // layer's frequency or length can therefore change the noise of the layers after it.
  float phase = 0.0f, held = noise.next(), low = 0.0f, highState = 0.0f;
  const float highA = l.highPassHz > 0.0f ? onePole(l.highPassHz, rate) : 0.0f;
  const float lowA = l.lowPassHz > 0.0f ? onePole(l.lowPassHz, rate) : 0.0f;
  // The second test keeps a layer inside the buffer if rounding puts its end past the last sample.
  for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float envelope;
    // With an attack or sustain of 0 its branch is not entered, so neither division can be by
    // zero.
    if (t < l.attack) {
      envelope = t / l.attack;
    } else if (t < l.attack + l.sustain) {
      envelope = 1.0f + l.punch * (1.0f - (t - l.attack) / l.sustain);
    } else {
      // Capping x at 1 keeps the base of pow from going negative, which would give NaN for powers
      // such as 1.5. A decay of 0 goes straight to silence.
      const float x = l.decay > 0.0f ? std::min(1.0f, (t - l.attack - l.sustain) / l.decay) : 1.0f;
      envelope = l.decayPower == 1.0f ? 1.0f - x : std::pow(1.0f - x, l.decayPower);
    }
    float hz = l.frequency * pitch;
    if (l.slide != 0.0f) hz *= std::exp2(l.slide * t);
    if (l.vibratoDepth > 0.0f) hz *= 1.0f + l.vibratoDepth * std::sin(kTau * l.vibratoHz * t);
    // The phase is summed step by step rather than computed from t, so slide and vibrato bend the
    // pitch without a jump in the wave.
    phase += std::clamp(hz, 1.0f, top) / rate;
    if (phase >= 1.0f) {
      phase -= std::floor(phase);
      held = noise.next();
    }
    float x = 0.0f;
    switch (l.wave) {
      // Limiting the duty keeps a sweep from turning the square into a constant level.
      case Wave::Square: x = phase < std::clamp(l.duty + l.dutySweep * t, 0.05f, 0.95f) ? 1.0f : -1.0f; break;
      case Wave::Saw: x = 2.0f * phase - 1.0f; break;
      case Wave::Sine: x = std::sin(kTau * phase); break;
      case Wave::Noise: x = held; break;
    }
    if (l.lowPassHz > 0.0f) {
      // A swept cutoff needs a new coefficient for each sample; a fixed one reuses lowA and saves
      // the exponentials. PistolShot's 7000 Hz at -2.5 octaves a second is near 4950 Hz after 0.2
      // s.
      low += (l.lowPassSweep != 0.0f ? onePole(l.lowPassHz * std::exp2(l.lowPassSweep * t), rate) : lowA) *
             (x - low);
      x = low;
    }
    if (highA > 0.0f) {
      // highState follows the slow part of the signal, and taking it away leaves the high part.
      // Coming after the low-pass, it leaves a band between the two cutoffs.
      highState += highA * (x - highState);
      x -= highState;
    }
    out[start + i] += l.gain * envelope * x;
  }
}
}  // namespace

float SynthRecipe::seconds() const {
  float longest = 0.0f;
  for (std::size_t i = 0; i < count; ++i) longest = std::max(longest, layers[i].seconds());
  return longest;
}

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. kind must be a declared enumerator, as it is used as an index unchecked.
const SynthRecipe& recipeFor(SynthKind kind) {
  static const std::array<SynthRecipe, kKinds> recipes = [] {
    std::array<SynthRecipe, kKinds> all{};
    for (std::size_t k = 0; k < kKinds; ++k) all[k] = make(static_cast<SynthKind>(k));
    return all;
  }();
  return recipes[static_cast<std::size_t>(kind)];
}

// The most particular words come first: "GunReload" is a reload, not a shot.
SynthKind synthKindFor(std::string_view n) {
  if (anyOf(n, {"empty", "dry"})) {
    switch (familyOf(n)) {
      case Family::Pistol: return SynthKind::PistolEmpty;
      case Family::Gun: return SynthKind::GunEmpty;
      case Family::Rifle: return SynthKind::RifleEmpty;
    }
  }
  if (containsIgnoringCase(n, "reload")) {
    switch (familyOf(n)) {
      case Family::Pistol: return SynthKind::PistolReload;
      case Family::Gun: return SynthKind::Reload;
      case Family::Rifle: return SynthKind::RifleReload;
    }
  }
  if (containsIgnoringCase(n, "impact")) {
    if (anyOf(n, {"flesh", "body", "creature"})) return SynthKind::FleshImpact;
    if (anyOf(n, {"wood", "house", "tree"})) return SynthKind::WoodImpact;
    return SynthKind::GroundImpact;
  }
  // A player name with none of these words goes on to the general tests: "PlayerFootstep" ends as
  // Footstep.
  if (containsIgnoringCase(n, "player")) {
    if (anyOf(n, {"death", "die"})) return SynthKind::PlayerDeath;
    if (anyOf(n, {"hurt", "pain"})) return SynthKind::PlayerHurt;
  }
  if (anyOf(n, {"hurt", "pain"})) return SynthKind::Hurt;
  if (anyOf(n, {"death", "dying"})) return SynthKind::Death;
  // Tested before the weapon words, so "SilencedPistol" is a SilencedShot and not a PistolShot.
  if (anyOf(n, {"silenced", "suppressed"})) return SynthKind::SilencedShot;
  if (anyOf(n, {"sniper", "rifle"})) return SynthKind::SniperShot;
  if (containsIgnoringCase(n, "pistol")) return SynthKind::PistolShot;
  if (anyOf(n, {"shot", "fire", "gun"})) return SynthKind::Shot;
  if (anyOf(n, {"step", "foot", "walk", "run"})) return SynthKind::Footstep;
  if (anyOf(n, {"roar", "growl", "vocal", "call"})) return SynthKind::Roar;
  if (anyOf(n, {"bite", "attack", "snap", "hit"})) return SynthKind::Bite;
  if (anyOf(n, {"click", "button"})) return SynthKind::Click;
  if (anyOf(n, {"purchase", "buy"})) return SynthKind::Purchase;
  if (anyOf(n, {"coin", "reward", "cash"})) return SynthKind::Coins;
  // A name that matches nothing still gets a sound.
  return SynthKind::Blip;
}

// The name's pitch does not enter into it, since pitch changes frequencies and not durations.
// synthesize rounds this length up to a whole sample.
float synthesizedSeconds(std::string_view clipName) { return recipeFor(synthKindFor(clipName)).seconds(); }

// rate must be positive, as render divides by it.
PcmClip synthesize(std::string_view clipName, int rate) {
  PcmClip clip;
  clip.rate = rate;
  const float r = static_cast<float>(rate);
  const SynthRecipe& recipe = recipeFor(synthKindFor(clipName));
  const std::uint32_t seed = seedOf(clipName);
  Noise noise{seed};
  // Maps the remainder 0..999 to -1..1. With a pitchSpread of 0.15, remainder 0 gives pitch 0.85
  // and 999 gives 1.15; with 0 the pitch stays 1.
  const float spread = static_cast<float>(seed % 1000U) / 999.0f * 2.0f - 1.0f;
  const float pitch = 1.0f + recipe.pitchSpread * spread;
  // The buffer starts at zero because render adds to what is there.
  clip.samples.assign(static_cast<std::size_t>(std::ceil(recipe.seconds() * r)), 0.0f);
  for (std::size_t i = 0; i < recipe.count; ++i) render(recipe.layers[i], pitch, noise, r, clip.samples);
  // Every sound is scaled to its own level, so layers can be mixed freely and nothing clips.
  float loudest = 0.0f;
  for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
  // A silent mix is left alone, which avoids dividing by zero. Otherwise a loudest sample of 1.7
  // and a peak of 0.85 give a scale of 0.5.
  if (loudest > 0.0f) {
    const float scale = recipe.peak / loudest;
    for (float& s : clip.samples) s *= scale;
  }
  return clip;
}

}  // namespace engine
