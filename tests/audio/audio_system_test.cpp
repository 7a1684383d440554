/*
 * Checks the audio system's own record, without a world: a ring of recent events, running
 * counters, master volume and pause. Recording past the ring's capacity drops the oldest events
 * but not their counts, and must not allocate memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioSystem.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

TEST(AudioSystem, RingKeepsTheNewestEventsAndCountersCountThemAll) {
  AudioSystem audio;
  // Ten more than fit, so clip0 to clip9 are overwritten and index 0, the oldest kept, is clip10.
  const std::size_t total = AudioSystem::kEventCapacity + 10;
  for (std::size_t i = 0; i < total; ++i) {
    audio.record(i % 2 ? AudioEventKind::OneShot : AudioEventKind::Play, "src", "clip" + std::to_string(i),
                 1.0f, static_cast<float>(i));
  }
  ASSERT_EQ(audio.eventCount(), AudioSystem::kEventCapacity);
  EXPECT_EQ(audio.event(0).clip, "clip10");
  EXPECT_EQ(audio.event(AudioSystem::kEventCapacity - 1).clip, "clip" + std::to_string(total - 1));
  EXPECT_EQ(audio.counters().plays + audio.counters().oneShots, total);

  // Clearing empties the ring and zeroes the counters too; the next event goes to index 0.
  audio.clearEvents();
  EXPECT_EQ(audio.eventCount(), 0u);
  EXPECT_EQ(audio.counters().plays, 0u);
  audio.record(AudioEventKind::Stop, "src", "x", 1.0f, 0.0f);
  EXPECT_EQ(audio.event(0).kind, AudioEventKind::Stop);
}

// 1.7 is cut to 1 and -1 to 0; a reset also lifts the pause.
TEST(AudioSystem, MasterVolumeIsClampedAndResetRestoresDefaults) {
  AudioSystem audio;
  audio.setMasterVolume(1.7f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  audio.setMasterVolume(-1.0f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
  audio.setPaused(true);
  audio.reset();
  EXPECT_FALSE(audio.paused());
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
}

TEST(AudioSystem, RecordingLongNamesAllocatesNothing) {
  AudioSystem audio;
  const std::string source(AudioSystem::kNameRoom, 's');
  const std::string clip = "SilencedRifleShotFromAVeryLongWeaponName";  // past any string's own room
  const std::size_t before = engine::test::allocationCount();
  // Two full rounds, so both the first filling of the slots and their reuse are measured. The
  // names are built before the count is taken.
  for (std::size_t i = 0; i < 2 * AudioSystem::kEventCapacity; ++i) {
    audio.record(AudioEventKind::OneShot, source, clip, 1.0f, 0.0f);
  }
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
  EXPECT_EQ(audio.event(0).clip, clip);
  audio.reset();
}
