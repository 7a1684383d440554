// What survives a killed process, and batches that land whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Log.h"
#include "tests/prefs/PrefsTestKit.h"

using namespace engine;
using namespace engine::test;

TEST(PrefsStoreKill, KilledProcessLosesNoCommittedWrite) {
  // The first run creates the file; later runs find one, possibly with a WAL.
  for (bool firstRun : {true, false}) {
    SCOPED_TRACE(firstRun ? "first run" : "later run");
    TempDir dir;
    if (!firstRun) {
      PrefsStore store = PrefsStore::open(dir.path());
      store.setInt("old", 1);
      store.setInt("coins", 1);
    }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // No flush and no destructor: only what each write committed survives.
      PrefsStore store = PrefsStore::open(dir.path());
      store.setInt("coins", 123);
      store.setFloat("volume", 0.25f);
      store.setString("name", "Ann");
      store.deleteKey("old");
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal")) << "the child closed the database after all";

    PrefsStore store = PrefsStore::open(dir.path());
    EXPECT_EQ(store.getInt("coins", 0), 123);
    EXPECT_EQ(store.getFloat("volume", 0.0f), 0.25f);
    EXPECT_EQ(store.getString("name", ""), "Ann");
    EXPECT_FALSE(store.hasKey("old"));
  }
}

namespace {
// The three keys of a batch as a reopened store reads them.
std::string batchKeys(const PrefsStore& store) {
  return std::to_string(store.getInt("coins", -1)) + " " + std::to_string(store.getInt("gun0", -1)) + " " +
         store.getString("note", "-");
}

void writeBatch(PrefsStore& store) {
  PrefsStore::Batch batch(store);
  store.setInt("coins", 40);
  store.setInt("gun0", 1);
  store.setString("note", "bought");
}
}  // namespace

TEST(PrefsStoreBatch, AKillAtAnyStepOfABatchLeavesAllOfItOrNone) {
  struct KillCase {
    int step;  // the write step after which the process dies
    const char* want;
  };
  // Three rows, then the commit.
  for (const KillCase& c : {KillCase{1, "100 -1 -"}, KillCase{2, "100 -1 -"}, KillCase{3, "100 -1 -"},
                            KillCase{4, "40 1 bought"}}) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    { PrefsStore::open(dir.path()).setInt("coins", 100); }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      PrefsStore store = PrefsStore::open(dir.path());
      store.setWriteHookForTesting([step = c.step, steps = 0](WriteStep) mutable {
        if (++steps == step) raise(SIGKILL);
      });
      writeBatch(store);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    EXPECT_EQ(batchKeys(PrefsStore::open(dir.path())), c.want);
  }
}

TEST_F(PrefsStoreTest, InsideABatchReadsSeeTheChangesAndTheFileGetsThemInOneCommit) {
  PrefsStore store = open();
  store.setInt("gone", 1);
  std::vector<WriteStep> steps;
  store.setWriteHookForTesting([&](WriteStep step) { steps.push_back(step); });
  {
    PrefsStore::Batch outer(store);
    store.setInt("coins", 40);
    store.deleteKey("gone");
    {
      PrefsStore::Batch inner(store);  // joins the outer one
      store.setString("note", "bought");
      EXPECT_FALSE(inner.commit());
    }
    EXPECT_EQ(store.getInt("coins", 0), 40);
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getString("note", ""), "bought");
    EXPECT_FALSE(store.persistent()) << "the changes are only in memory yet";
    EXPECT_TRUE(steps.empty());
    RawDb raw(file());
    EXPECT_FALSE(raw.row("coins").has_value());
    EXPECT_TRUE(raw.row("gone").has_value());
    EXPECT_TRUE(outer.commit());
  }
  EXPECT_EQ(steps,
            (std::vector<WriteStep>{WriteStep::Row, WriteStep::Row, WriteStep::Row, WriteStep::Commit}));
  EXPECT_TRUE(store.persistent());
  RawDb raw(file());
  EXPECT_EQ(raw.row("coins")->value, "40");
  EXPECT_FALSE(raw.row("gone").has_value());
  EXPECT_EQ(raw.row("note")->value, "bought");
}

// A batch the file does not take stays whole in memory and lands whole with a later write.

TEST_F(PrefsStoreTest, ABatchTheFileRefusesLandsWholeLaterOrNotAtAll) {
  struct RefusalCase {
    const char* name;
    std::function<void(PrefsStore&, std::optional<RawDb>&)> refuse;
    std::function<void(PrefsStore&, std::optional<RawDb>&)> recover;
  };
  const RefusalCase cases[] = {
      {"another connection holds the write lock",
       [](PrefsStore&, std::optional<RawDb>& other) { other->exec("BEGIN IMMEDIATE"); },
       [](PrefsStore& store, std::optional<RawDb>& other) {
         other->exec("COMMIT");
         store.setInt("later", 1);  // the next write takes the batch with it
       }},
      {"the disk refuses writes",
       [](PrefsStore& store, std::optional<RawDb>&) { store.failWritesForTesting(true); },
       [](PrefsStore& store, std::optional<RawDb>&) {
         store.failWritesForTesting(false);
         EXPECT_TRUE(store.flush());
       }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrefsStore store = PrefsStore::open(dir.path());
    store.setInt("coins", 100);
    std::optional<RawDb> other;
    other.emplace(dir.path() / PrefsStore::kFileName);
    LogCapture log;
    c.refuse(store, other);
    {
      PrefsStore::Batch batch(store);
      store.setInt("coins", 40);
      store.setInt("gun0", 1);
      store.setString("note", "bought");
      EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(batchKeys(store), "40 1 bought") << "memory holds the whole batch";
    {
      RawDb raw(dir.path() / PrefsStore::kFileName);
      EXPECT_EQ(raw.row("coins")->value, "100");
      EXPECT_FALSE(raw.row("gun0").has_value());
      EXPECT_FALSE(raw.row("note").has_value());
    }
    c.recover(store, other);
    EXPECT_TRUE(store.persistent());
    other.reset();
    EXPECT_EQ(batchKeys(PrefsStore::open(dir.path())), "40 1 bought");
  }
}

TEST(PrefsStoreBatch, AStoreInMemoryOnlyHoldsTheWholeBatchAndNeverCallsItPersistent) {
  TempDir dir;
  writeBytes(dir.path() / "not-a-folder", "x");
  PrefsStore inMemory;
  PrefsStore noFolder = PrefsStore::open(dir.path() / "not-a-folder" / "game");
  for (PrefsStore* store : {&inMemory, &noFolder}) {
    store->setInt("coins", 100);
    {
      PrefsStore::Batch batch(*store);
      store->setInt("coins", 40);
      store->setInt("gun0", 1);
      store->setString("note", "bought");
      EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(batchKeys(*store), "40 1 bought");
    EXPECT_FALSE(store->persistent());
  }
}

// A hand-made save whose value column declares a type: SQLite converts what is written into such a
// column (an int into text under TEXT, into a real under REAL, a text of digits into an integer
// under INTEGER and NUMERIC). The player's values still read, and what the game writes from then on
// comes back after a restart with its type and value.
