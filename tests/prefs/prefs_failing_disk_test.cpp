// A disk that stops taking writes: the store carries on from memory and catches up.

#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "tests/prefs/PrefsTestKit.h"

using namespace engine;
using namespace engine::test;

TEST_F(PrefsStoreTest, FailingWritesKeepWorkingFromMemoryAndCatchUpOnFlush) {
  PrefsStore store = open();
  store.setInt("coins", 1);
  store.setInt("gone", 1);
  store.setInt("kept", 1);

  LogCapture log;
  store.failWritesForTesting(true);
  expectServesFromMemory(store);
  EXPECT_FALSE(store.flush());
  // Every failed write and the failed flush say so.
  const std::size_t warnings = log.count(LogLevel::Warning);
  EXPECT_GE(warnings, 2u);
  {
    RawDb raw(file());
    EXPECT_EQ(raw.row("coins")->value, "1");
    EXPECT_TRUE(raw.row("gone").has_value());
    EXPECT_FALSE(raw.row("name").has_value());
  }

  store.failWritesForTesting(false);
  EXPECT_TRUE(store.flush());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(log.count(LogLevel::Warning), warnings);
  {
    RawDb raw(file());
    EXPECT_EQ(raw.row("coins")->value, "3");
    EXPECT_FALSE(raw.row("gone").has_value());
    EXPECT_EQ(raw.row("name")->value, "Bo");
    EXPECT_EQ(raw.row("kept")->value, "1");
  }
}

// One transient failure (another connection holding the lock) must not leave the store
// memory-only: the next write takes the pending one with it, without a flush.

TEST_F(PrefsStoreTest, TheNextWriteAfterATransientFailureCarriesWhatWasPending) {
  PrefsStore store = open();
  store.setInt("coins", 1);
  LogCapture log;
  {
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");  // holds the write lock beyond the store's busy wait
    store.setInt("coins", 2);
    store.deleteKey("missing");
    EXPECT_FALSE(store.persistent());
    other.exec("COMMIT");
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 2u) << "each failed write says so";
  store.setInt("level", 7);
  EXPECT_TRUE(store.persistent());
  RawDb raw(file());
  EXPECT_EQ(raw.row("coins")->value, "2");
  EXPECT_EQ(raw.row("level")->value, "7");
}

TEST_F(PrefsStoreTest, AFailedFlushAndAFailedLastWriteAtExitAreLogged) {
  LogCapture log;
  {
    PrefsStore store = open();
    store.failWritesForTesting(true);
    store.setInt("coins", 5);
    std::size_t before = log.count(LogLevel::Warning);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.count(LogLevel::Warning), before + 1);
  }
  EXPECT_TRUE(log.contains(LogLevel::Warning, "at exit"));
}

TEST_F(PrefsStoreTest, DeleteAllWhileWritesFailIsCaughtUpOnFlush) {
  PrefsStore store = open();
  store.setInt("a", 1);
  store.setInt("b", 1);
  store.failWritesForTesting(true);
  store.deleteAll();
  store.setInt("c", 1);
  store.failWritesForTesting(false);
  ASSERT_TRUE(store.flush());
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("SELECT group_concat(key) FROM prefs"), "c");
}

TEST_F(PrefsStoreTest, ChangesKeptInMemoryAreRetriedOnClose) {
  {
    PrefsStore store = open();
    store.failWritesForTesting(true);
    store.setInt("coins", 4);
    store.failWritesForTesting(false);
  }
  EXPECT_EQ(open().getInt("coins", 0), 4);
}
