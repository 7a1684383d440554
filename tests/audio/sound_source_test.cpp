/*
 * Checks sound sources in a running world: play, loop, one-shots, stop, pause and the limits on
 * voices. World frames move playback on, while each start or stop is written at once to the
 * world's audio system, whose events and counters the tests read. Pausing that system holds all
 * the sources of its world, and no others.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioSystem.h"
#include "audio/SoundSource.h"
#include "core/Log.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// Quarter-second frames keep the clip arithmetic exact.
class SoundSourceTest : public ::testing::Test {
 protected:
  // Makes a new object with a source and a clip of the given length in seconds. The world owns
  // both, so the reference lasts until the object is destroyed.
  SoundSource& source(float clipLength, std::string name = "Radio") {
    auto& s = t.world->createObject(std::move(name)).addComponent<SoundSource>();
    s.clip = std::make_shared<SoundClip>(SoundClip{"tune", clipLength});
    return s;
  }
  // Needs at least one recorded event: with none, the unsigned index would wrap round.
  const AudioEvent& lastEvent() const {
    const AudioSystem& audio = engine::audio(*t.world);
    return audio.event(audio.eventCount() - 1);
  }

  // Each frame is 0.25 s of game time.
  TestWorld t{0.25};
};
}  // namespace

// The expected number is how many frames end with the clip still playing. A one-second clip at
// pitch 1 moves 0.25 s a frame and ends on the fourth, so 3; at double pitch it ends on the
// second, so 1; at half pitch on the eighth, so 7.
TEST_F(SoundSourceTest, PlaysForItsLengthAtThePitchRate) {
  struct Case {
    const char* name;
    float length;
    float pitch;
    bool loop;
    int lastPlayingFrame;  // -1: still playing after many frames
  };
  const Case cases[] = {
      {"one second", 1.0f, 1.0f, false, 3},
      {"double pitch", 1.0f, 2.0f, false, 1},
      {"half pitch", 1.0f, 0.5f, false, 7},
      {"zero pitch holds", 1.0f, 0.0f, false, -1},
      {"empty clip ends next frame", 0.0f, 1.0f, false, 0},
      {"looping", 1.0f, 1.0f, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundSource& s = source(c.length);
    s.pitch = c.pitch;
    s.loop = c.loop;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    int frame = 0;
    // The limit of 40 frames ends the loop for sounds that never stop by themselves.
    while (s.isPlaying() && frame < 40) {
      t.frames(1);
      if (s.isPlaying()) ++frame;
    }
    EXPECT_EQ(s.isPlaying() ? -1 : frame, c.lastPlayingFrame);
    t.world->destroy(s.gameObject());
  }
}

TEST_F(SoundSourceTest, LoopWrapsItsPlaybackTime) {
  SoundSource& s = source(1.0f);
  s.loop = true;
  s.pitch = 1.5f;
  s.play();
  t.frames(3);  // 1.125 s into a 1 s loop
  EXPECT_TRUE(s.isPlaying());
  // The part past the end is kept, not dropped, so a loop does not drift.
  EXPECT_FLOAT_EQ(s.playbackSeconds(), 0.125f);
}

TEST_F(SoundSourceTest, PlayOnStartBeginsWithTheFirstFrameAndAgainWhenReenabled) {
  SoundSource& s = source(10.0f);
  s.playOnStart = true;
  // Setting the flag plays nothing yet; the start waits for the object's first frame.
  EXPECT_FALSE(s.isPlaying());
  t.frames(1);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(audio(*t.world).counters().plays, 1u);

  // Switching the object off counts as a stop. Switching it on plays again at once, without
  // waiting for a frame, and from the beginning.
  s.gameObject().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(lastEvent().kind, AudioEventKind::Stop);
  s.gameObject().setActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.playbackSeconds(), 0.0f);
  EXPECT_EQ(audio(*t.world).counters().plays, 2u);
}

TEST_F(SoundSourceTest, OneShotsMixOverTheClipWithoutTouchingIsPlaying) {
  SoundSource& s = source(2.0f);
  s.volume = 0.8f;
  t.frames(1);
  SoundClip click{"click", 0.5f};
  s.playOneShot(click, 0.5f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.activeOneShots(), 1u);
  EXPECT_EQ(lastEvent().kind, AudioEventKind::OneShot);
  EXPECT_EQ(lastEvent().clip, "click");
  // The source's volume times the shot's own: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(lastEvent().volume, 0.4f);

  // The half-second click lasts two frames: it is still there after the first and gone after the
  // second.
  t.frames(1);
  EXPECT_EQ(s.activeOneShots(), 1u);
  t.frames(1);
  EXPECT_EQ(s.activeOneShots(), 0u);

  // More than the voice limit: the oldest give way, the count stays bounded.
  for (std::size_t i = 0; i < SoundSource::kMaxOneShots + 3; ++i) s.playOneShot(click);
  EXPECT_EQ(s.activeOneShots(), SoundSource::kMaxOneShots);
  // The three past the limit are counted although older ones gave way, and the first click makes
  // the fourth.
  EXPECT_EQ(audio(*t.world).counters().oneShots, SoundSource::kMaxOneShots + 4);

  s.play();
  s.stop();  // silences the one-shots too
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.activeOneShots(), 0u);
  // One stop is recorded for the whole source, not one for each one-shot silenced.
  EXPECT_EQ(audio(*t.world).counters().stops, 1u);
  s.stop();  // nothing left to stop: not recorded again
  EXPECT_EQ(audio(*t.world).counters().stops, 1u);
}

TEST_F(SoundSourceTest, GlobalPauseHoldsEverySoundInPlace) {
  SoundSource& s = source(1.0f);
  s.play();
  s.playOneShot({"bell", 0.5f});
  t.frames(1);
  audio(*t.world).setPaused(true);
  // Twenty frames are 5 s, far past the ends of both sounds, so any progress during the pause
  // would show.
  t.frames(20);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.playbackSeconds(), 0.25f);
  EXPECT_EQ(s.activeOneShots(), 1u);

  audio(*t.world).setPaused(false);
  t.frames(1);
  EXPECT_FLOAT_EQ(s.playbackSeconds(), 0.5f);
  EXPECT_EQ(s.activeOneShots(), 0u);
  // From 0.5 s, two more frames reach the clip's full second and end it.
  t.frames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SoundSourceTest, RecordsWhoPlayedWhatAndWhen) {
  SoundSource& s = source(5.0f, "Door");
  s.volume = 0.6f;
  t.frames(2);
  s.play();
  const AudioEvent& e = lastEvent();
  EXPECT_EQ(e.kind, AudioEventKind::Play);
  EXPECT_EQ(e.source, "Door");
  EXPECT_EQ(e.clip, "tune");
  EXPECT_FLOAT_EQ(e.volume, 0.6f);
  // Two frames of 0.25 s had passed when it was played.
  EXPECT_FLOAT_EQ(e.gameTime, 0.5f);
}

// One warning comes from the missing clip and one each from play() and playOneShot() on a disabled
// source, three in all. None of these calls may leave an event in the record.
TEST_F(SoundSourceTest, ContentMistakesWarnAndPlayNothing) {
  SoundSource& s = source(1.0f);
  s.clip.reset();
  LogCapture log;
  s.play();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no clip"));

  s.clip = std::make_shared<SoundClip>(SoundClip{"tune", 1.0f});
  s.setEnabled(false);
  s.play();
  s.playOneShot(*s.clip);
  EXPECT_EQ(log.count(LogLevel::Warning), 3u);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio(*t.world).eventCount(), 0u);
}

TEST_F(SoundSourceTest, EachSoundCarriesWhereItStartedAndWhichSourceMadeIt) {
  SoundSource& steps = source(1.0f, "Raptor");
  // A second source on the same object: they share a position but have their own ids and settings.
  SoundSource& voice = steps.gameObject().addComponent<SoundSource>();
  steps.transform().setPosition({3.0f, 0.0f, 4.0f});
  voice.spatialBlend = 1.0f;
  voice.maxDistance = 10.0f;
  voice.rolloff = Rolloff::Linear;
  voice.pitch = 0.95f;
  t.frames(1);
  SoundClip cry{"cry", 0.5f};
  voice.playOneShot(cry);
  // Copied, because the next one-shot becomes the last event.
  const AudioPlacement heard = lastEvent().placement;
  steps.transform().setPosition({-20.0f, 0.0f, 0.0f});  // moving on does not move a sound under way
  steps.playOneShot(cry);
  const AudioPlacement stepped = lastEvent().placement;

  EXPECT_EQ(heard.sourceId, voice.sourceId());
  EXPECT_EQ(stepped.sourceId, steps.sourceId());
  EXPECT_NE(heard.sourceId, stepped.sourceId);
  EXPECT_EQ(heard.position.x, 3.0f);
  EXPECT_EQ(heard.position.z, 4.0f);
  EXPECT_EQ(stepped.position.x, -20.0f);
  EXPECT_EQ(heard.spatialBlend, 1.0f);
  EXPECT_EQ(heard.maxDistance, 10.0f);
  EXPECT_FALSE(heard.logarithmic);
  EXPECT_FLOAT_EQ(heard.pitch, 0.95f);
  // This source was left at its defaults: not positioned, with logarithmic rolloff.
  EXPECT_EQ(stepped.spatialBlend, 0.0f);
  EXPECT_TRUE(stepped.logarithmic);
}

TEST(SoundSourceWorlds, EachWorldHearsAndPausesOnlyItsOwnSounds) {
  TestWorld a{0.25};
  TestWorld b{0.25};
  // Both worlds share one clip; the playback position belongs to each source, so it can differ.
  auto clip = std::make_shared<SoundClip>(SoundClip{"tune", 1.0f});
  SoundSource& inA = a.world->createObject("RadioA").addComponent<SoundSource>();
  SoundSource& inB = b.world->createObject("RadioB").addComponent<SoundSource>();
  inA.clip = clip;
  inB.clip = clip;
  inA.play();
  EXPECT_EQ(audio(*a.world).counters().plays, 1u);
  EXPECT_EQ(audio(*b.world).eventCount(), 0u) << "a sound of one game is not in the other's record";

  inB.play();
  audio(*a.world).setPaused(true);
  a.frames(2);
  b.frames(2);
  // Paused before its first frame, so it has not moved, while the other ran two frames of 0.25 s.
  EXPECT_FLOAT_EQ(inA.playbackSeconds(), 0.0f);
  EXPECT_FLOAT_EQ(inB.playbackSeconds(), 0.5f) << "pausing one game's sound leaves the other's playing";
}

// Five ten-second shots into room for two: three go over the limit and are counted as hits, but
// only the first of them warns. The two voices kept are the bound on what is tracked, not on what
// is recorded.
TEST(SoundSourceLimits, TheWorldsOneShotRoomIsKeptAndEachOverflowIsCountedWithOneWarning) {
  WorldLimits limits;
  limits.oneShotsPerSource = 2;
  World world(std::make_unique<ManualClock>(0.25), nullptr, limits);
  SoundSource& s = world.createObject("Radio").addComponent<SoundSource>();
  LogCapture log;
  for (int i = 0; i < 5; ++i) s.playOneShot({"bell", 10.0f});
  EXPECT_EQ(s.activeOneShots(), 2u);
  EXPECT_EQ(world.limitHits()[static_cast<std::size_t>(Capacity::OneShots)], 3u);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_EQ(audio(world).counters().oneShots, 5u) << "every one-shot is still heard";
}
