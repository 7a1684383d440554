#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace engine {
namespace {

float peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Synth, ClipNamesPickTheirSoundAndTheSameNameGivesTheSameSamples) {
  struct Case {
    const char* name;
    SynthKind kind;
  } cases[] = {{"SniperFire", SynthKind::SniperShot}, {"pistol_shot", SynthKind::Shot}, {"footstep2", SynthKind::Footstep},
               {"RaptorRoar", SynthKind::Roar},       {"TrexBite", SynthKind::Bite},    {"click", SynthKind::Click},
               {"coins", SynthKind::Coins},           {"whatever", SynthKind::Blip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(synthKindFor(c.name), c.kind);
    PcmClip clip = synthesize(c.name, 48000);
    EXPECT_GT(clip.lengthSeconds(), 0.02f);
    EXPECT_GT(peak(clip.samples), 0.05f);  // audible
    EXPECT_LE(peak(clip.samples), 1.0f);   // never clips
    EXPECT_EQ(clip.samples, synthesize(c.name, 48000).samples);
  }
  EXPECT_GT(synthesize("roar", 48000).lengthSeconds(), synthesize("click", 48000).lengthSeconds());
}

TEST(Mixer, PansPausesStopsAndEndsClips) {
  PcmClip tone;
  tone.rate = 48000;
  tone.samples.assign(480, 0.5f);
  Mixer mixer;
  std::vector<float> out(2 * 100);
  mixer.play(tone, 1.0f, 1.0f, 1.0f, 7);  // hard right
  mixer.mix(out.data(), 100);
  EXPECT_NEAR(out[0], 0.0f, 1e-4f);
  EXPECT_NEAR(out[1], 0.5f, 1e-3f);
  mixer.setPaused(true);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(mixer.playing(), 1u);  // held, not lost
  mixer.setPaused(false);
  mixer.stop(7);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(out[1], 0.0f);
  // Double pitch plays the clip out in half the frames.
  mixer.play(tone, 1.0f, 0.0f, 2.0f, 1);
  mixer.mix(out.data(), 100);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(mixer.playing(), 1u);
  mixer.mix(out.data(), 100);
  EXPECT_EQ(mixer.playing(), 0u);
  // More sounds than voices: the oldest gives way.
  for (std::size_t i = 0; i < Mixer::kVoices + 3; ++i) mixer.play(tone, 1.0f, 0.0f, 1.0f, static_cast<std::uint32_t>(i));
  EXPECT_EQ(mixer.playing(), Mixer::kVoices);
}

}  // namespace
}  // namespace engine
