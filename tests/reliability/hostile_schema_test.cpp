// Saves whose schema someone else made: other column types and affinities, extra or missing
// columns, WITHOUT ROWID, collations, views, indexes, triggers, other tables. Each either opens as
// ours, reads what it held and keeps every write across restarts, or is moved aside whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/Log.h"
#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A moved database may bring its -wal and -shm companions along; leaving them out makes one
    // moved save count as one. The directory order is unspecified, so callers may index the result
    // only once they know its size.
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(entry.path());
  }
  return out;
}

void build(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT returns from this helper only, not from the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // One call runs the whole script, statement after statement, and stops at the first that fails.
  // The message stays null on success, which sqlite3_free accepts.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << "\n"
      << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// key -> "type value" as the store reads it.
std::map<std::string, std::string> contents(const PrefsStore& store) {
  std::map<std::string, std::string> out;
  // The map sorts by key, so comparisons do not depend on the order of entries(). An int 550 under
  // coins becomes "int 550", which makes a changed type fail as surely as a changed value.
  for (const auto& e : store.entries()) out[e.key] = std::string(engine::toString(e.type)) + " " + e.value;
  return out;
}

// A player who has started before: progress, a balance, a setting and a date.
constexpr const char* kRows =
    "INSERT INTO prefs(key, type, value) VALUES('1stInstall', 'int', 1), ('mode1', 'int', 3), "
    "('coins', 'int', 550), ('volume', 'float', 0.5), ('nextBonusDate', 'text', '2026-12-29T10:05:00Z');";
// What kRows must read back as, whatever the value column's affinity did to it: a TEXT column
// stores 550 as '550' and a REAL one as 550.0, yet both must give "int 550". A change to kRows
// needs the same change here.
const std::map<std::string, std::string> kHeld = {{"1stInstall", "int 1"},
                                                  {"coins", "int 550"},
                                                  {"mode1", "int 3"},
                                                  {"nextBonusDate", "text 2026-12-29T10:05:00Z"},
                                                  {"volume", "float 0.5"}};

// Ours means the file stays in place with its rows readable; Aside means it is renamed unchanged
// and the store starts empty.
enum class Verdict { Ours, Aside };

struct SchemaCase {
  const char* name;
  std::string sql;  // the schema, and the rows when the table is ours enough to take them
  Verdict verdict;
};

// The tail lands after the closing bracket, where WITHOUT ROWID and STRICT belong. kRows names its
// columns, so the same insert fits any column order, but columns must include key, type and value.
std::string table(const std::string& columns, const std::string& tail = "") {
  return "CREATE TABLE prefs(" + columns + ")" + tail + ";" + kRows;
}

const std::string kCanonical = "key TEXT PRIMARY KEY, type TEXT NOT NULL, value";

// The value column may be declared with any of these types, while key and type declared VARCHAR
// are refused although their affinity is still TEXT. A generated column is accepted, an ordinary
// extra one is not, and neither is a table with its own index, trigger or foreign key.
std::vector<SchemaCase> cases() {
  // Order matters inside the scripts: page size, auto-vacuum and encoding are set before the first
  // table exists, and the trigger is created after the rows, so it does not delete them.
  return {
      {"canonical", table(kCanonical), Verdict::Ours},
      {"without rowid", table(kCanonical, " WITHOUT ROWID"), Verdict::Ours},
      {"descending key without rowid",
       table("key TEXT, type TEXT NOT NULL, value, PRIMARY KEY(key DESC)", " WITHOUT ROWID"), Verdict::Ours},
      {"value TEXT", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT"), Verdict::Ours},
      {"value INTEGER", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value INTEGER"), Verdict::Ours},
      {"value REAL", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value REAL"), Verdict::Ours},
      {"value NUMERIC", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value NUMERIC"), Verdict::Ours},
      {"value VARCHAR(8)", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value VARCHAR(8)"),
       Verdict::Ours},
      {"value DOUBLE PRECISION", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value DOUBLE PRECISION"),
       Verdict::Ours},
      {"strict, value ANY", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value ANY", " STRICT"),
       Verdict::Ours},
      {"strict, value TEXT", table("key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT", " STRICT"),
       Verdict::Ours},
      {"key and type declared VARCHAR", table("key VARCHAR(64) PRIMARY KEY, type VARCHAR(8) NOT NULL, value"),
       Verdict::Aside},
      {"columns in another order", table("value, type TEXT NOT NULL, key TEXT PRIMARY KEY"), Verdict::Ours},
      {"collations on type and value",
       table("key TEXT PRIMARY KEY, type TEXT NOT NULL COLLATE NOCASE, value COLLATE RTRIM"), Verdict::Ours},
      {"key collated NOCASE", table("key TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL, value"),
       Verdict::Ours},
      {"key collated RTRIM", table("key TEXT PRIMARY KEY COLLATE RTRIM, type TEXT NOT NULL, value"),
       Verdict::Ours},
      {"conflict clause on the key",
       table("key TEXT PRIMARY KEY ON CONFLICT REPLACE, type TEXT NOT NULL, value"), Verdict::Ours},
      {"a generated column", table(kCanonical + ", twice AS (value * 2)"), Verdict::Ours},
      {"a check on the value", table(kCanonical + " CHECK (typeof(value) <> 'integer' OR value < 1000)"),
       Verdict::Ours},
      {"an extra column", "CREATE TABLE prefs(" + kCanonical + ", extra INTEGER DEFAULT 5);" + kRows,
       Verdict::Aside},
      {"no type column",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('coins', 550);",
       Verdict::Aside},
      {"an integer key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value);",
       Verdict::Aside},
      {"a unique key that is not the primary key",
       table("key TEXT UNIQUE NOT NULL, type TEXT NOT NULL, value"), Verdict::Aside},
      {"prefs is a view",
       "CREATE TABLE real_prefs(" + kCanonical + "); CREATE VIEW prefs AS SELECT * FROM real_prefs;",
       Verdict::Aside},
      {"an index of its own", table(kCanonical) + "CREATE INDEX by_type ON prefs(type);", Verdict::Aside},
      {"a trigger",
       table(kCanonical) + "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
       Verdict::Aside},
      {"a foreign key to another table",
       "CREATE TABLE kinds(name TEXT PRIMARY KEY);" +
           table("key TEXT PRIMARY KEY, type TEXT NOT NULL REFERENCES "
                 "kinds(name), value"),
       Verdict::Aside},
      {"another program's table and no prefs", "CREATE TABLE scores(name TEXT, points INTEGER);",
       Verdict::Aside},
      {"another program's view and no prefs", "CREATE VIEW answer AS SELECT 42;", Verdict::Aside},
      {"small pages, auto-vacuum, versions",
       "PRAGMA page_size = 512; PRAGMA auto_vacuum = FULL; PRAGMA user_version = 99; PRAGMA application_id = "
       "7;" +
           table(kCanonical),
       Verdict::Ours},
      {"UTF-16 text", "PRAGMA encoding = 'UTF-16le';" + table(kCanonical), Verdict::Ours},
  };
}

class HostileSchema : public ::testing::TestWithParam<SchemaCase> {};

// Builds the case's file, opens it through the store, checks the verdict, writes a fixed set of
// values and reads them back, then opens it twice more. Both verdicts take the same writes; they
// differ only in what the save holds beforehand.
TEST_P(HostileSchema, OpensAsOursAndKeepsEveryWriteOrIsMovedAsideWhole) {
  const SchemaCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TempDir dir;
  const fs::path file = dir.path() / PrefsStore::kFileName;
  build(file, c.sql);
  // Taken once build has closed its connection and before the store touches the file, so it is the
  // reference for an untouched copy.
  const std::string original = readBytes(file);
  engine::Log::SinkId quiet = engine::Log::current().addSink([](const engine::LogLine&) {});

  // What the game writes, and keys that differ only in case or in trailing blanks.
  std::map<std::string, std::string> want;
  {
    PrefsStore store = PrefsStore::open(dir.path());
    const std::vector<fs::path> aside = movedAside(dir.path());
    if (c.verdict == Verdict::Ours) {
      EXPECT_TRUE(aside.empty()) << "a file the store can read as its own is kept in place";
      EXPECT_EQ(contents(store), kHeld) << "the player's progress reads as it was written";
      // Kept rows must survive next to the new writes, so an Ours case ends with 11 keys,
      // including mode1 and 1stInstall, which are not written again. An Aside case starts from an
      // empty map and ends with 9.
      want = kHeld;
    } else {
      // Stops here unless there is exactly one file, since aside[0] is read next.
      ASSERT_EQ(aside.size(), 1u) << "a file that is not ours is moved aside";
      EXPECT_EQ(readBytes(aside[0]), original) << "whole, never changed";
      EXPECT_TRUE(store.entries().empty()) << "and a fresh save begins";
    }
    EXPECT_TRUE(store.persistent());
    // Both 5000 and the later 4000 exceed the limit of 1000 in the case with a check on the value,
    // whose own rows reach only 550.
    store.setInt("coins", 5000);
    store.setInt("gun3", 1);
    // Under a NOCASE primary key this would be the same row as coins, and under RTRIM "key " the
    // same as "key"; the store must still keep each pair apart.
    store.setInt("Coins", 7);
    store.setString("nextBonusDate", "2027-01-03T08:00:00Z");
    store.setString("key ", "trailing blank");
    store.setString("key", "no blank");
    // 0.25 is exact in binary, so its text form can be compared without rounding.
    store.setFloat("volume", 0.25f);
    // An INTEGER, REAL or NUMERIC column would turn this text into the number 42 and lose the
    // zeros, so it shows whether the type and the exact digits survive.
    store.setString("digits", "0042");
    {
      // The inner scope ends the batch before flush is called. Its coins value replaces the 5000
      // written earlier, so 4000 is the one expected.
      PrefsStore::Batch batch(store);
      store.setInt("coins", 4000);
      store.setInt("gun4", 1);
    }
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.persistent()) << "every write acknowledged persistent";
    want["coins"] = "int 4000";
    want["gun3"] = "int 1";
    want["gun4"] = "int 1";
    want["Coins"] = "int 7";
    want["nextBonusDate"] = "text 2027-01-03T08:00:00Z";
    want["key "] = "text trailing blank";
    want["key"] = "text no blank";
    want["volume"] = "float 0.25";
    want["digits"] = "text 0042";
    EXPECT_EQ(contents(store), want);
  }
  // The first store has been destroyed by now, so each open below reads from disk. The count is 0
  // for Ours and 1 for Aside, and a restart must not add to it.
  const std::size_t asideAfterFirst = movedAside(dir.path()).size();
  // The second restart reads what the first one left, which catches an open that itself alters the
  // save.
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    PrefsStore store = PrefsStore::open(dir.path());
    EXPECT_EQ(movedAside(dir.path()).size(), asideAfterFirst) << "what the store wrote stays its own";
    EXPECT_EQ(contents(store), want) << "every acknowledged write, by key, type and value";
  }
  engine::Log::current().removeSink(quiet);
}

INSTANTIATE_TEST_SUITE_P(Schemas, HostileSchema, ::testing::ValuesIn(cases()));

}  // namespace
