/*
 * Checks that runOnce() turns a callback into one whose action runs for the first call alone, for
 * both the plain and the bool-taking callback types. Copies, calls from inside the action and
 * empty callbacks are each covered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ads/AdCallbacks.h"

using namespace hunt;

TEST(RunOnce, RunsAtMostOnceAcrossCallsAndCopies) {
  int runs = 0;
  CallbackFunc once = runOnce(CallbackFunc([&] { ++runs; }));
  CallbackFunc copy = once;
  once();
  once();
  copy();
  EXPECT_EQ(runs, 1);

  std::vector<bool> results;
  OnCloseAdCallback closeOnce = runOnce(OnCloseAdCallback([&](bool ok) { results.push_back(ok); }));
  OnCloseAdCallback closeCopy = closeOnce;
  closeCopy(false);
  closeOnce(true);
  EXPECT_EQ(results, (std::vector<bool>{false})) << "the first call's result is the one passed on";
}

TEST(RunOnce, ACallFromInsideTheActionDoesNotRunItAgain) {
  int runs = 0;
  CallbackFunc once;
  // The inner call goes through the wrapper that is already running, so the wrapper has to count
  // as used before its action starts; otherwise the two would call each other without end.
  once = runOnce(CallbackFunc([&] {
    ++runs;
    once();
  }));
  once();
  EXPECT_EQ(runs, 1);

  int closes = 0;
  OnCloseAdCallback closeOnce;
  closeOnce = runOnce(OnCloseAdCallback([&](bool ok) {
    ++closes;
    closeOnce(!ok);
  }));
  closeOnce(true);
  EXPECT_EQ(closes, 1);
}

TEST(RunOnce, AnActionMayDropItsOwnWrapperWhileRunning) {
  int runs = 0;
  std::optional<CallbackFunc> holder;
  holder = runOnce(CallbackFunc([&] {
    ++runs;
    holder.reset();  // as a network clearing its stored callback from inside it
  }));
  (*holder)();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(holder.has_value());
}

TEST(RunOnce, EmptyStaysEmpty) {
  EXPECT_FALSE(runOnce(CallbackFunc{}));
  EXPECT_FALSE(runOnce(OnCloseAdCallback{}));
}
