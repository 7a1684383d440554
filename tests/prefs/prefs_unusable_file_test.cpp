// Files and folders the store cannot use as they are: moved aside, read only, or rebuilt as ours.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "core/Log.h"
#include "tests/prefs/PrefsTestKit.h"

using namespace engine;
using namespace engine::test;

namespace {
// A way to leave something unusable at the prefs path. make runs before the store under test opens
// the folder.
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

// Builds a real prefs file and then overwrites everything past the first 4096 bytes. The SQLite
// header at the start stays intact, so the file still looks like a database and the damage shows
// up when the content behind it is read.
void makeDamagedPages(const fs::path& file) {
  {
    PrefsStore store = PrefsStore::open(file.parent_path());
    for (int i = 0; i < 50; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = readBytes(file);
  // Fifty values of 100 bytes plus their keys must push the file past 8192 bytes, otherwise there
  // would be too little behind the first 4096 to damage. The store was closed above, so the rows
  // have left the WAL and are counted in this size.
  ASSERT_GT(bytes.size(), 8192u);
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  writeBytes(file, bytes);
}
}  // namespace

TEST(PrefsStoreCorrupt, FileThatIsNotAPrefsDatabaseIsKeptAsideAndReplaced) {
  const CorruptCase cases[] = {
      {"text", [](const fs::path& f) { writeBytes(f, "these are not the prefs you are looking for\n"); }},
      {"binary junk",
       [](const fs::path& f) {
         std::string junk(8192, '\0');
         for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 31 + 7);
         writeBytes(f, junk);
       }},
      {"damaged pages", makeDamagedPages},
      {"prefs table with other columns",
       [](const fs::path& f) { RawDb(f).exec("CREATE TABLE prefs(name TEXT, val)"); }},
      {"prefs without a primary key",
       [](const fs::path& f) { RawDb(f).exec("CREATE TABLE prefs(key TEXT, type TEXT NOT NULL, value)"); }},
      {"prefs is a view",
       [](const fs::path& f) {
         // The view offers the same three columns as a real prefs table, so a check of column
         // names alone would accept it.
         RawDb(f).exec(
             "CREATE TABLE t(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
             "CREATE VIEW prefs AS SELECT * FROM t");
       }},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / PrefsStore::kFileName;
    c.make(file);
    // Taken after the file is made and before the store sees it, to prove that the file set aside
    // is byte for byte what the player had.
    const std::string original = readBytes(file);

    LogCapture log;
    {
      PrefsStore store = PrefsStore::open(dir.path());
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.entries().empty());
      store.setInt("coins", 5);
    }
    auto aside = movedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // The single warning must name the place the old file went, so that it can be found again.
    EXPECT_TRUE(log.contains(LogLevel::Warning, aside[0].string()));

    EXPECT_EQ(PrefsStore::open(dir.path()).getInt("coins", 0), 5);
    // Still one: the replacement is recognised as the store's own file at the next start and is
    // not moved aside as well.
    EXPECT_EQ(movedAside(dir.path()).size(), 1u);
  }
}

TEST_F(PrefsStoreTest, CorruptFileTakesItsWalAlong) {
  writeBytes(file(), std::string(4096, 'x'));
  // SQLite finds a WAL by the name of its main file. Left in place, this one would sit next to the
  // fresh database that takes over the name.
  writeBytes(dir() / "prefs.sqlite3-wal", "old wal");
  {
    PrefsStore store = open();
    store.setInt("coins", 5);
  }
  auto aside = movedAside(dir());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), std::string(4096, 'x'));
  fs::path asideWal = aside[0];
  // += appends to the file name itself, where /= would add a path component. The WAL keeps the
  // set-aside file's name plus "-wal", so the two still belong together.
  asideWal += "-wal";
  EXPECT_EQ(readBytes(asideWal), "old wal");
  EXPECT_EQ(open().getInt("coins", 0), 5);
}

// A regular file stands where a parent folder is needed, so creating the folder fails whatever
// rights the user has, even for root.
TEST_F(PrefsStoreTest, FolderThatCannotExistGivesAMemoryStore) {
  writeBytes(dir() / "not-a-folder", "x");
  LogCapture log;
  PrefsStore store = PrefsStore::open(dir() / "not-a-folder" / "game");
  store.setInt("gone", 1);
  expectServesFromMemory(store);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.file().empty());
  // One warning covers the whole session: the writes and the failed flush on a store that never
  // had a file add none of their own.
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not-a-folder"));
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing. The store
// therefore has to recognise the kind of file before it reads from it, or the game would hang at
// startup.
TEST_F(PrefsStoreTest, AFifoAtThePathIsMovedAsideInsteadOfHangingTheStart) {
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  LogCapture log;
  PrefsStore store = open();
  EXPECT_EQ(movedAside(dir()).size(), 1u);
  store.setInt("coins", 9);
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(fs::is_regular_file(file()));
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

// In each case the prefs table itself still has the right columns, and one added object makes the
// file foreign. The trigger shows why it matters: it empties the table after each insert, so a
// write would be reported as committed and be gone at the next start.
TEST_F(PrefsStoreTest, ASchemaWithObjectsOfItsOwnIsForeign) {
  const char* extras[] = {
      "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
      "CREATE VIEW v AS SELECT key FROM prefs",
      "CREATE TABLE more(x)",
      "CREATE INDEX by_type ON prefs(type)",
  };
  for (const char* extra : extras) {
    SCOPED_TRACE(extra);
    TempDir dir;
    { PrefsStore::open(dir.path()).setInt("coins", 1); }
    RawDb(dir.path() / PrefsStore::kFileName).exec(extra);
    LogCapture log;
    {
      PrefsStore store = PrefsStore::open(dir.path());
      EXPECT_EQ(movedAside(dir.path()).size(), 1u);
      EXPECT_FALSE(store.hasKey("coins")) << "a fresh store";
      store.setInt("coins", 4);
    }
    EXPECT_EQ(PrefsStore::open(dir.path()).getInt("coins", 0), 4) << "acknowledged writes stay";
  }
}

TEST_F(PrefsStoreTest, ReadOnlyFolderAndFileStillLoadAndWorkFromMemory) {
  {
    PrefsStore store = open();
    store.setInt("coins", 1);
    store.setInt("gone", 1);
  }
  fs::permissions(file(), fs::perms::owner_read);
  // Read and search rights without write: existing files can be opened, but nothing can be
  // created, renamed or removed in the folder.
  fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
  // Tries to create a file where that should now be refused. Success means permissions do not bind
  // this user, and the expectations below would not hold.
  std::ofstream probe(dir() / "probe");
  if (probe) GTEST_SKIP() << "permissions do not stop this user (root?); FailingWrites covers the path";

  LogCapture log;
  PrefsStore store = open();
  EXPECT_EQ(store.getInt("coins", 0), 1);
  expectServesFromMemory(store);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  // A file that cannot be written is still a good file, so it must not be treated as corrupt.
  EXPECT_TRUE(movedAside(dir()).empty());
}

// A declared column type makes SQLite convert values on writing, so the storage class alone no
// longer tells what the game stored. The type column still does, and opening must use it to bring
// the old rows back and stop the conversion for new ones.
TEST(PrefsStoreTypedColumn, ValuesKeepTheirKindWhateverTypeTheValueColumnDeclares) {
  for (const char* declared : {"TEXT", "REAL", "INTEGER", "NUMERIC", "BLOB"}) {
    SCOPED_TRACE(declared);
    TempDir dir;
    const fs::path file = dir.path() / PrefsStore::kFileName;
    {
      // What an earlier run of the game wrote into such a file, bound as the store binds it.
      RawDb raw(file);
      raw.exec((std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value ") +
                declared + ")")
                   .c_str());
      // Under TEXT this 1 is stored as the text "1" and under REAL as 1.0. In a column without a
      // declared type, an int held like that would read as unset.
      raw.put("1stInstall", "int", sqlite3_int64{1});
      raw.put("mode1", "int", sqlite3_int64{3});
      raw.put("coins", "int", sqlite3_int64{550});
      raw.put("volume", "float", 0.8);
      raw.put("nextBonusDate", "text", std::string("2026-12-29T10:05:00Z"));
    }
    LogCapture log;
    {
      PrefsStore store = PrefsStore::open(dir.path());
      EXPECT_EQ(store.getInt("1stInstall", 0), 1) << "a started player stays started";
      EXPECT_EQ(store.getInt("mode1", 0), 3);
      EXPECT_EQ(store.getInt("coins", 50), 550);
      EXPECT_EQ(store.getFloat("volume", 0.0f), 0.8f);
      EXPECT_EQ(store.getString("nextBonusDate", "-"), "2026-12-29T10:05:00Z");
      EXPECT_TRUE(store.persistent());
      store.setInt("coins", 600);
      store.setInt("gun2", 1);
      store.setFloat("whole", 3.0f);
      // Under INTEGER or NUMERIC, "042" would turn into 42 and "1e3" into 1000, so these two catch
      // text that still passes through a converting column.
      store.setString("digits", "042");
      store.setString("number", "1e3");
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, declared));
    EXPECT_TRUE(movedAside(dir.path()).empty()) << "a file that reads is not put aside";
    {
      RawDb raw(file);
      EXPECT_EQ(raw.scalar("SELECT type FROM pragma_table_info('prefs') WHERE name = 'value'"), "");
      // The session above never wrote mode1, so its integer storage shows that the rows already in
      // the file were converted too.
      EXPECT_EQ(raw.row("mode1")->storage, SQLITE_INTEGER);
      EXPECT_EQ(raw.row("digits")->storage, SQLITE_TEXT);
    }
    LogCapture again;
    PrefsStore store = PrefsStore::open(dir.path());
    // The second open must be silent: the first one repaired the file for good.
    EXPECT_EQ(again.count(LogLevel::Warning), 0u);
    const std::vector<std::string> want = {
        "1stInstall int 1", "coins int 600",    "digits text 042",
        "gun2 int 1",       "mode1 int 3",      "nextBonusDate text 2026-12-29T10:05:00Z",
        "number text 1e3",  "volume float 0.8", "whole float 3"};
    std::vector<std::string> have;
    for (const auto& e : store.entries()) have.push_back(e.key + " " + toString(e.type) + " " + e.value);
    EXPECT_EQ(have, want);
  }
}
