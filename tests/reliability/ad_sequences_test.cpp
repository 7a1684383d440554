/*
 * Runs a range of seeds through runAdSequence, adds up what the sequences tried and paid, and
 * fails the test once if any of them broke a rule. The range and the lost-ends switch come from
 * the environment, so the same binary serves short and long runs. The totals are printed whether
 * or not a rule broke, and the failure text carries the seed and the steps of the first broken
 * walk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reliability/AdSequence.h"

using hunt::reliability::AdSequenceOptions;
using hunt::reliability::AdSequenceResult;
using hunt::reliability::runAdSequence;

namespace {
// HUNT_AD_SEQUENCES (how many, from seed HUNT_AD_SEQUENCES_FIRST) makes this the full suite;
// every change runs the short one.
std::uint64_t fromEnv(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  // Unset and empty both give the fallback. Text with no leading digits parses as 0, which as a
  // count plays no sequence and as the lost-ends switch turns them off.
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// One summary line for scripts/reliability, then the first failing sequence in full.
void runSeeds(const AdSequenceOptions& options, const char* label) {
  const std::uint64_t count = fromEnv("HUNT_AD_SEQUENCES", 30);
  const std::uint64_t first = fromEnv("HUNT_AD_SEQUENCES_FIRST", 1);
  std::uint64_t failing = 0;
  long long interstitials = 0, actions = 0, rewarded = 0, earned = 0, paid = 0, coins = 0;
  const AdSequenceResult* shown = nullptr;
  AdSequenceResult firstFailure;
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    AdSequenceResult r = runAdSequence(seed, options);
    interstitials += r.interstitialRequests;
    actions += r.interstitialActions;
    rewarded += r.rewardedRequests;
    earned += r.earnedShows;
    paid += r.paidCallbacks;
    coins += r.paidCoins;
    // The right side of && runs only for a sequence with failures, so failing counts each of those
    // while only the first, met at 0, is kept. Moving it spares a copy of its script; r is not
    // used again in this pass.
    if (!r.failures.empty() && failing++ == 0) {
      firstFailure = std::move(r);
      shown = &firstFailure;
    }
  }
  std::printf(
      "ad-sequences %s: sequences %llu failures %llu interstitial-requests %lld waiting-screens %lld "
      "rewarded-requests %lld earned-shows %lld paid-callbacks %lld paid-coins %lld\n",
      label, static_cast<unsigned long long>(count), static_cast<unsigned long long>(failing), interstitials,
      actions, rewarded, earned, paid, coins);
  if (shown != nullptr) {
    std::string script;
    for (const std::string& line : shown->script) script += "  " + line + "\n";
    std::string why;
    for (const std::string& f : shown->failures) why += "  " + f + "\n";
    ADD_FAILURE() << failing << " of " << count << " sequences broke a rule; the first, seed " << shown->seed
                  << ":\n"
                  << why << "its steps:\n"
                  << script;
  }
}
}  // namespace

TEST(AdSequences, SeededWalksWithRepeatedLateReorderedLostAndFailingEventsKeepEveryRule) {
  AdSequenceOptions options;
  // HUNT_AD_LOST_ENDS=0 keeps the ends of ads that screens wait for.
  options.lostEnds = fromEnv("HUNT_AD_LOST_ENDS", 1) != 0;
  runSeeds(options, options.lostEnds ? "walks" : "walks-keeping-ad-ends");
}
