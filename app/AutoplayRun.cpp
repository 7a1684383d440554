/*
 * Runs the autoplay bot inside a runner's frames and reports on it at the end. Construction pins
 * the game's UTC clock and hangs a hook on the runner; from then on each frame pins the clock
 * again from the world's real seconds and then lets the bot act. The report joins the bot's
 * tallies, the world's time, the saved coins and the event hash, and sends them out twice, as an
 * event and as text. The destructor gives the clock back.
 */
#include "app/AutoplayRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "core/World.h"
#include "os/ProcessMemory.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"

namespace app {

AutoplayRun::AutoplayRun(engine::World& world, EventStream& events, HeadlessRunner& runner,
                         const Options& options)
    : world_(world),
      clock_(engine::utcClock(world)),
      events_(events),
      options_(options),
      bot_(std::make_unique<Autoplay>(world, events, AutoplaySettings{options.seed, options.untilLevel})),
      wallStart_(std::chrono::steady_clock::now()) {
  // Pinned here as well as in the hook, so that dated state read before the first frame already
  // sees the simulated time.
  pinUtcClock();
  // The hook captures this object, so it must be alive whenever the runner calls it. The clock
  // moves first, so the bot acts on the time of the coming frame.
  runner.setBeforeFrame([this] {
    pinUtcClock();
    bot_->beforeFrame();
  });
}

AutoplayRun::~AutoplayRun() { clock_.clearFixed(); }

bool AutoplayRun::stuck() const { return bot_->stuck(); }

void AutoplayRun::pinUtcClock() const {
  using namespace std::chrono;
  // The same start in every run; 90 real seconds of the world put the clock a minute and a half
  // past it.
  static const engine::UtcClock::time_point start = sys_days{year{2026} / January / 1};
  clock_.setFixed(start +
                  round<engine::UtcClock::time_point::duration>(duration<double>(world_.realSeconds())));
}

void AutoplayRun::report() {
  double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  const AutoplayTally& tally = bot_->tally();
  const HunterTally& hunter = bot_->hunterTally();
  double simulated = world_.realSeconds();
  // 600 simulated seconds in 4 wall seconds give 150; a wall time of zero gives 0 instead of a
  // division by zero.
  double ratio = wallSeconds > 0.0 ? simulated / wallSeconds : 0.0;
  int coins = engine::prefs(world_).getInt("coins", 50);
  std::uint64_t peakKb = 0;
  if (std::optional<engine::ProcessMemory> memory = engine::ProcessMemory::read())
    peakKb = memory->peakResidentKb;
  // Taken before the summary is written, because the summary carries it. The summary also holds
  // wall time and memory, which vary between equal runs, so it is written with hashing skipped.
  std::string hash = events_.hashText();
  events_.write({{"event", "summary"},
                 {"levelsWon", tally.levelsWon},
                 {"levelsLost", tally.levelsLost},
                 {"levelsGivenUp", tally.levelsGivenUp},
                 {"highestLevelWon", tally.highestLevelWon},
                 {"coins", coins},
                 {"gunsBought", tally.gunsBought},
                 {"bonusVideos", tally.bonusVideos},
                 {"doubleCoinVideos", tally.doubleCoinVideos},
                 {"shots", hunter.shots},
                 {"hits", hunter.hits},
                 {"headShots", hunter.headShots},
                 {"simulatedSeconds", simulated},
                 {"realSeconds", wallSeconds},
                 {"speedRatio", ratio},
                 {"peakResidentKb", peakKb},
                 {"stuck", bot_->stuck()},
                 {"hash", hash}},
                EventStream::Hashing::Skipped);
  // The same line for a person, kept off the event stream's own output.
  std::FILE* out = options_.eventsFile == "-" ? stderr : stdout;
  if (bot_->stuck()) {
    std::fprintf(out, "autoplay: stuck: level %d lost %d times in a row\n", bot_->stuckLevel(),
                 Autoplay::kMostLossesOfALevel);
  }
  std::fprintf(out,
               "autoplay: won %d, lost %d (gave up %d), highest level won %d, coins %d, shots %d, hits %d, "
               "head shots %d, simulated %.1f s, real %.2f s, speed %.0fx, peak resident %llu kB, hash %s\n",
               tally.levelsWon, tally.levelsLost, tally.levelsGivenUp, tally.highestLevelWon, coins,
               hunter.shots, hunter.hits, hunter.headShots, simulated, wallSeconds, ratio,
               static_cast<unsigned long long>(peakKb), hash.c_str());
  std::fflush(out);
}

}  // namespace app
