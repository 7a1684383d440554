#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/ZarnelAdmob.h"

namespace hunt::reliability {

// What one seeded sequence may throw at the game's ad paths.
struct AdSequenceOptions {
  int steps = 60;
  // Faults after which an ad's end never reaches the game (its close or finish lost, held until a
  // scene change that the waiting screen itself would make, or a network gone silent); the
  // mediator's watchdog bounds how long a screen then waits.
  bool lostEnds = true;
  // How long past its scheduled time a screen may wait for its interstitial to end: the watchdog
  // after the show, and a few frames' slack.
  float watchdogSeconds = ZarnelAdmob::kAdWatchdogSeconds + 5.0f;
};

// The outcome of one sequence: what was tried and every broken rule, in words.
struct AdSequenceResult {
  std::uint64_t seed = 0;
  int steps = 0;
  int interstitialRequests = 0;
  int interstitialActions = 0;  // requests that carry an action a screen waits for
  int rewardedRequests = 0;
  int earnedShows = 0;    // rewarded shows whose reward reached the game
  int paidCallbacks = 0;  // rewarded callbacks that said the reward was earned
  long long paidCoins = 0;
  std::vector<std::string> script;    // the steps, as console lines
  std::vector<std::string> failures;  // empty when every rule held
};

// Plays the whole game from scene 0 on a manual clock with the simulated networks: a seeded
// random walk through the menu's and the level's buttons, kills, waits, clock changes and ad
// faults (repeated, late, reordered, lost and failing events, silent networks, settings). The
// game's own ad calls pass through a watching mediator that forwards them unchanged and checks,
// after every step and at the end, that every action and callback ran at most once, that coins
// were paid at most once per earned reward and never for an unearned one, and that no screen
// waited on an interstitial longer than the watchdog.
AdSequenceResult runAdSequence(std::uint64_t seed, const AdSequenceOptions& options);

}  // namespace hunt::reliability
