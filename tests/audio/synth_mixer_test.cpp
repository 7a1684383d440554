/*
 * Checks the sounds made from clip names and how they are mixed into interleaved stereo. The Synth
 * tests turn names into clips at 48000 samples a second and measure them with three helpers: peak
 * for level, loudness for the strongest short stretch, and likeness for the shape of two waves.
 * The Mixer tests mostly play a flat clip of 0.5, whose output can be worked out by hand, and call
 * play before mix, which writes frames and moves the voices on. The last one joins both halves by
 * piling a synthesized shot on itself until the limiter has to act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/Synth.h"

namespace engine {
namespace {

// An empty clip gives 0. A NaN sample is passed over, because comparing it with p is false and
// std::max then keeps p.
float peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Several names hold more than one keyword, so the order in which they are matched matters:
// SilencedRifleShot must come out silenced although it contains RifleShot, PlayerHurt must not
// fall to the creature cry, and CoinsPurchase must not fall to Coins. A name that matches nothing
// gets Blip.
TEST(Synth, ClipNamesPickTheirSoundAndTheSameNameGivesTheSameSamples) {
  struct Case {
    const char* name;
    SynthKind kind;
  } cases[] = {{"SniperFire", SynthKind::SniperShot},
               {"pistol_shot", SynthKind::PistolShot},
               {"GunShot", SynthKind::Shot},
               {"RifleShot", SynthKind::SniperShot},
               {"SilencedRifleShot", SynthKind::SilencedShot},
               {"PistolEmpty", SynthKind::PistolEmpty},
               {"GunEmpty", SynthKind::GunEmpty},
               {"RifleEmpty", SynthKind::RifleEmpty},
               {"PistolReload", SynthKind::PistolReload},
               {"GunReload", SynthKind::Reload},
               {"RifleReload", SynthKind::RifleReload},
               {"ImpactFlesh", SynthKind::FleshImpact},
               {"ImpactGround", SynthKind::GroundImpact},
               {"ImpactWood", SynthKind::WoodImpact},
               {"RaptorHurt", SynthKind::Hurt},
               {"RexDeath", SynthKind::Death},
               {"PlayerHurt", SynthKind::PlayerHurt},
               {"PlayerDeath", SynthKind::PlayerDeath},
               {"footstep2", SynthKind::Footstep},
               {"StegoStep1", SynthKind::Footstep},
               {"RaptorRoar", SynthKind::Roar},
               {"TrexBite", SynthKind::Bite},
               {"click", SynthKind::Click},
               {"coins", SynthKind::Coins},
               {"CoinsPurchase", SynthKind::Purchase},
               {"whatever", SynthKind::Blip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(synthKindFor(c.name), c.kind);
    PcmClip clip = synthesize(c.name, 48000);
    EXPECT_GT(clip.lengthSeconds(), 0.02f);
    EXPECT_GT(peak(clip.samples), 0.05f);                            // audible
    EXPECT_LE(peak(clip.samples), 1.0f);                             // never clips
    EXPECT_NEAR(peak(clip.samples), recipeFor(c.kind).peak, 1e-4f);  // at its own level
    // A clip holds whole samples, so its length may differ from the computed one by up to one
    // sample.
    EXPECT_NEAR(clip.lengthSeconds(), synthesizedSeconds(c.name), 1.0f / 48000.0f);
    // Compares the samples exactly, so any noise in a sound has to come out the same on each call.
    EXPECT_EQ(clip.samples, synthesize(c.name, 48000).samples);
  }
  EXPECT_GT(synthesize("roar", 48000).lengthSeconds(), synthesize("click", 48000).lengthSeconds());
}

// The loudest 20 ms of a clip, as its mean square: how loud it strikes the ear.
float loudness(const PcmClip& clip) {
  // At 48000 this is 960 samples, and windows start every 480, so a burst that straddles two
  // windows is still caught whole by the one between. The rate must be at least 100, or the step
  // becomes 0 and the loop never ends.
  const std::size_t window = static_cast<std::size_t>(clip.rate / 50);
  float loudest = 0.0f;
  for (std::size_t start = 0; start < clip.samples.size(); start += window / 2) {
    double sum = 0.0;
    std::size_t end = std::min(clip.samples.size(), start + window);
    for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
    // A short window at the end is still divided by the full length, as if padded with silence.
    // 480 samples of 0.5 sum to 120 and give 0.125, not the 0.25 of a full window, so a brief tail
    // cannot pass for a loud one.
    loudest = std::max(loudest, static_cast<float>(sum / static_cast<double>(window)));
  }
  return loudest;
}

// How alike two clips are at their start, from -1 to 1.
float likeness(const PcmClip& a, const PcmClip& b) {
  // Sums the products of samples at the same position, over the length of the shorter clip.
  // Dividing by both energies takes the volume out: a clip and its half-volume copy still score 1.
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < std::min(a.samples.size(), b.samples.size()); ++i) {
    ab += static_cast<double>(a.samples[i]) * b.samples[i];
    aa += static_cast<double>(a.samples[i]) * a.samples[i];
    bb += static_cast<double>(b.samples[i]) * b.samples[i];
  }
  // A silent or empty clip has no energy to divide by, so it counts as unlike anything instead of
  // giving NaN.
  return aa > 0.0 && bb > 0.0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 0.0f;
}

TEST(Synth, EachWeaponFamilyHasItsOwnShotEmptyClickAndReload) {
  const char* families[][3] = {{"PistolShot", "PistolEmpty", "PistolReload"},
                               {"GunShot", "GunEmpty", "GunReload"},
                               {"RifleShot", "RifleEmpty", "RifleReload"}};
  // The column picks the sound and b starts after a, so each pair of families meets once per
  // sound, nine comparisons in all.
  for (int sound = 0; sound < 3; ++sound) {
    for (int a = 0; a < 3; ++a) {
      for (int b = a + 1; b < 3; ++b) {
        SCOPED_TRACE(std::string(families[a][sound]) + " / " + families[b][sound]);
        EXPECT_NE(synthKindFor(families[a][sound]), synthKindFor(families[b][sound]));
        PcmClip x = synthesize(families[a][sound], 48000), y = synthesize(families[b][sound], 48000);
        // Different lengths are required too, so two families cannot share one envelope and differ
        // in tone alone.
        EXPECT_NE(x.samples.size(), y.samples.size());
        EXPECT_LT(likeness(x, y), 0.5f);
      }
    }
  }
  // Bigger guns ring longer.
  EXPECT_LT(synthesizedSeconds("PistolShot"), synthesizedSeconds("GunShot"));
  EXPECT_LT(synthesizedSeconds("GunShot"), synthesizedSeconds("RifleShot"));
}

TEST(Synth, ShotsStrikeLouderThanTheWeaponsOtherSoundsAndTheGameStaysWithinItsLevels) {
  // The pistol shot is the yardstick for both lists below, so a change to its level moves every
  // limit in this test.
  const float pistol = loudness(synthesize("PistolShot", 48000));
  for (const char* quieter : {"PistolEmpty", "PistolReload", "SilencedRifleShot", "ImpactGround",
                              "RaptorStep1", "click", "CoinsWin"}) {
    SCOPED_TRACE(quieter);
    EXPECT_LT(loudness(synthesize(quieter, 48000)), pistol);
  }
  // Nothing is so quiet beside a shot that it is lost: within 20 dB (a hundredth of the power).
  for (const char* name :
       {"GunShot", "RifleShot", "PistolEmpty", "GunReload", "ImpactFlesh", "ImpactWood", "RaptorHurt",
        "RexDeath", "RaptorBite", "PlayerHurt", "PlayerDeath", "RaptorRoar", "CoinsPurchase"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(loudness(synthesize(name, 48000)), pistol / 100.0f);
    // Four times the power is about 6 dB above the pistol shot.
    EXPECT_LT(loudness(synthesize(name, 48000)), pistol * 4.0f);
  }
}

// Both names give the same kind of sound, so the name may change the wave but not the number of
// samples.
TEST(Synth, CreatureCriesVaryInPitchByName) {
  EXPECT_LT(likeness(synthesize("RaptorHurt", 48000), synthesize("RexHurt", 48000)), 0.5f);
  EXPECT_EQ(synthesize("RaptorHurt", 48000).samples.size(), synthesize("RexHurt", 48000).samples.size());
}

TEST(Mixer, PansPausesStopsAndEndsClips) {
  PcmClip tone;
  // 480 samples at this rate last 10 ms, and the constant 0.5 makes the expected output plain.
  tone.rate = 48000;
  tone.samples.assign(480, 0.5f);
  Mixer mixer;
  // Two floats for each of the 100 frames, left at even positions and right at odd ones.
  std::vector<float> out(2 * 100);
  mixer.play(tone, 1.0f, 1.0f, 1.0f, 7);  // hard right
  mixer.mix(out.data(), 100);
  EXPECT_NEAR(out[0], 0.0f, 1e-4f);
  EXPECT_NEAR(out[1], 0.5f, 1e-3f);
  mixer.setPaused(true);
  mixer.mix(out.data(), 100);
  // The buffer still held 0.5 from the mix before, so this also shows that a paused mixer writes
  // silence instead of leaving the buffer as it was.
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(mixer.playing(), 1u);  // held, not lost
  mixer.setPaused(false);
  // Stops by the id given to play. The pause is lifted first, so the silence that follows can only
  // come from the stop.
  mixer.stop(7);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(out[1], 0.0f);
  // Double pitch plays the clip out in half the frames.
  mixer.play(tone, 1.0f, 0.0f, 2.0f, 1);
  // 480 samples at double pitch last 240 frames: two mixes use 400 samples, and the third runs out
  // after 40 frames and frees the voice.
  mixer.mix(out.data(), 100);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(mixer.playing(), 1u);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(mixer.playing(), 0u);
  // More sounds than voices: the oldest gives way.
  for (std::size_t i = 0; i < Mixer::kVoices + 3; ++i)
    mixer.play(tone, 1.0f, 0.0f, 1.0f, static_cast<std::uint32_t>(i));
  EXPECT_EQ(mixer.playing(), Mixer::kVoices);
}

TEST(Mixer, SettingsOutsideTheirRangeNeverMixANonFiniteSample) {
  PcmClip tone;
  tone.rate = 48000;
  tone.samples.assign(480, 0.5f);
  tone.samples[0] = 0.0f;  // silence times an infinite gain is NaN
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  // The last column is the number of voices after play: 0 where the setting is refused, 1 where
  // the sound still plays, as with a NaN pan or an infinite pitch.
  const struct {
    const char* name;
    float gain, pan, pitch;
    std::size_t playing;
  } cases[] = {
      {"infinite gain", kInf, 0.0f, 1.0f, 0},  {"NaN gain", kNan, 0.0f, 1.0f, 0},
      {"negative gain", -1.0f, 0.0f, 1.0f, 0}, {"NaN pan", 1.0f, kNan, 1.0f, 1},
      {"infinite pan", 1.0f, kInf, 1.0f, 1},   {"NaN pitch", 1.0f, 0.0f, kNan, 0},
      {"infinite pitch", 1.0f, 0.0f, kInf, 1}, {"zero pitch", 1.0f, 0.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    // A new mixer for each case keeps the voice counts apart.
    Mixer mixer;
    mixer.play(tone, c.gain, c.pan, c.pitch, 1);
    EXPECT_EQ(mixer.playing(), c.playing) << c.name;
    std::vector<float> out(2 * 100);
    mixer.mix(out.data(), 100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); })) << c.name;
  }
}

TEST(Mixer, ALoudPileOfSoundsBendsBelowFullScaleAndQuietOnesPassUntouched) {
  PcmClip shot = synthesize("GunShot", 48000);
  Mixer mixer;
  // Three shots at once sum to nearly twice full scale.
  for (int i = 0; i < 3; ++i) mixer.play(shot, 1.0f, 0.0f, 1.0f, static_cast<std::uint32_t>(i));
  // A tenth of a second at 48000, taken from the start of the shots.
  std::vector<float> out(2 * 4800);
  mixer.mix(out.data(), 4800);
  float loudest = 0.0f;
  int atFullScale = 0;
  for (float s : out) {
    loudest = std::max(loudest, std::fabs(s));
    atFullScale += std::fabs(s) >= 1.0f;
  }
  // Shows that the pile really got past the knee; otherwise the checks below would hold without
  // the limiter doing anything.
  EXPECT_GT(loudest, Mixer::kKnee);
  EXPECT_LT(loudest, 1.0f);
  EXPECT_EQ(atFullScale, 0);
  // Louder in stays louder out.
  EXPECT_LT(Mixer::limit(0.9f), Mixer::limit(1.5f));
  // An input just past the knee has to come back almost unchanged, or the wave would jump each
  // time it crosses it.
  EXPECT_NEAR(Mixer::limit(Mixer::kKnee + 1e-4f), Mixer::kKnee + 1e-4f, 1e-5f);  // no step at the knee
  EXPECT_LT(Mixer::limit(-0.9f), 0.0f);
  // Exact equality, since samples inside the knee pass bit for bit. A knee set below 0.7 would
  // bend the sample in the next check.
  EXPECT_EQ(Mixer::limit(0.5f), 0.5f);
  EXPECT_EQ(Mixer::limit(-0.7f), -0.7f);
}

}  // namespace
}  // namespace engine
