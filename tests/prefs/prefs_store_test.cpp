// Reading and writing: values, keys, the file the sqlite3 tool sees, rows edited by hand.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "core/Log.h"
#include "tests/prefs/PrefsTestKit.h"

using namespace engine;
using namespace engine::test;

namespace {

// No case below stores one of these three values, so a read that returns one of them must have
// fallen back to the caller's default.
constexpr int kIntDefault = -1;
constexpr float kFloatDefault = -2.5f;
constexpr const char* kStringDefault = "fallback";

// One sequence of writes to key "k" in a fresh store, and what the three getters must then return.
// The want fields start as the defaults, so a case names a value just for the getter that matches
// its type: {Int, 42} also demands that getFloat gives -2.5 and getString gives "fallback".
struct TypedCase {
  const char* name;
  std::function<void(PrefsStore&)> write;
  std::optional<PrefType> type;  // nullopt: the key should be absent
  int wantInt = kIntDefault;
  float wantFloat = kFloatDefault;
  std::string wantString = kStringDefault;
};

// Asks all three getters for the same key, so a value that leaks through a getter of another type
// fails as surely as a wrong value does.
void expectReads(const PrefsStore& store, const TypedCase& c) {
  EXPECT_EQ(store.getInt("k", kIntDefault), c.wantInt);
  EXPECT_EQ(store.getFloat("k", kFloatDefault), c.wantFloat);
  EXPECT_EQ(store.getString("k", kStringDefault), c.wantString);
  EXPECT_EQ(store.hasKey("k"), c.type.has_value());
  auto entries = store.entries();
  // The assertion leaves this helper on a mismatch, which keeps entries[0] below from indexing an
  // empty list. A count of one also shows that a value replaced by another type did not leave a
  // second entry behind.
  ASSERT_EQ(entries.size(), c.type ? 1u : 0u);
  if (c.type) {
    EXPECT_EQ(entries[0].type, *c.type);
  }
}

}  // namespace

// Each case is checked three times: in the store that wrote it, in a store reopened on the same
// folder, and in the raw row. A value that is right in memory but stored wrongly passes the first
// check and fails a later one.
TEST(PrefsStoreTypes, ReadsGiveTheStoredValueOrTheCallersDefaultInMemoryAndAfterReopening) {
  const TypedCase cases[] = {
      {"missing key", [](PrefsStore&) {}, std::nullopt},
      {"int", [](PrefsStore& s) { s.setInt("k", 42); }, PrefType::Int, 42},
      {"largest int", [](PrefsStore& s) { s.setInt("k", INT_MAX); }, PrefType::Int, INT_MAX},
      {"smallest int", [](PrefsStore& s) { s.setInt("k", INT_MIN); }, PrefType::Int, INT_MIN},
      {"float", [](PrefsStore& s) { s.setFloat("k", 0.1f); }, PrefType::Float, kIntDefault, 0.1f},
      {"float needing nine digits", [](PrefsStore& s) { s.setFloat("k", 1.0f / 3.0f); }, PrefType::Float,
       kIntDefault, 1.0f / 3.0f},
      // The one float whose shortest decimal, read as a double, then rounds to its neighbour.
      {"float that double rounding would change", [](PrefsStore& s) { s.setFloat("k", 7.038531e-26f); },
       PrefType::Float, kIntDefault, 7.038531e-26f},
      {"denormal float", [](PrefsStore& s) { s.setFloat("k", FLT_TRUE_MIN); }, PrefType::Float, kIntDefault,
       FLT_TRUE_MIN},
      {"text that looks like an int", [](PrefsStore& s) { s.setString("k", "42"); }, PrefType::Text,
       kIntDefault, kFloatDefault, "42"},
      {"int replaced by text",
       [](PrefsStore& s) {
         // Writes two types under one key. The row must end up with the second type and value, and
         // getInt must go back to its default instead of finding the old 7.
         s.setInt("k", 7);
         s.setString("k", "seven");
       },
       PrefType::Text, kIntDefault, kFloatDefault, "seven"},
      {"text replaced by float",
       [](PrefsStore& s) {
         s.setString("k", "x");
         s.setFloat("k", 3.5f);
       },
       PrefType::Float, kIntDefault, 3.5f},
      {"float replaced by int",
       [](PrefsStore& s) {
         s.setFloat("k", 1.5f);
         s.setInt("k", 2);
       },
       PrefType::Int, 2},
      {"deleted",
       [](PrefsStore& s) {
         s.setInt("k", 1);
         s.deleteKey("k");
       },
       std::nullopt},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      PrefsStore store = PrefsStore::open(dir.path());
      c.write(store);
      expectReads(store, c);
    }
    // The temporary store lives until the end of this statement, so it is closed again before
    // RawDb opens the file.
    expectReads(PrefsStore::open(dir.path()), c);
    auto row = RawDb(dir.path() / PrefsStore::kFileName).row("k");
    ASSERT_EQ(row.has_value(), c.type.has_value());
    // The assertion above ties the row's presence to c.type, so dereferencing c.type is valid
    // here.
    if (row) {
      EXPECT_EQ(row->type, toString(*c.type));
    }
  }
}

// Deletes are checked twice, in the live store and after reopening, because a delete that reached
// memory alone would let the key return at the next start.
TEST_F(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAllReachTheFile) {
  {
    PrefsStore store = open();
    store.setInt("a", 1);
    store.setFloat("b", 2.0f);
    store.setString("c", "3");
    store.setInt("", 4);
    store.deleteKey("b");
    // Deleting a key that was never written must be harmless and must not disturb the others.
    store.deleteKey("never set");
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    store.deleteKey(std::string_view{});
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_TRUE(store.hasKey("c"));
  }
  {
    PrefsStore store = open();
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey(""));
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
    // Written after deleteAll on the same store. The reopened store must hold this one entry, so
    // the wipe has to reach the file and must not swallow later writes.
    store.setInt("after", 9);
  }
  PrefsStore store = open();
  ASSERT_EQ(store.entries().size(), 1u);
  EXPECT_EQ(store.getInt("after", 0), 9);
}

TEST_F(PrefsStoreTest, AwkwardTextIsHarmlessAsKeyAndAsValue) {
  using namespace std::string_literals;
  // The s suffix keeps the length with the bytes: "nul\0inside"s holds 10 characters, where a
  // plain C string would end after 3.
  const std::string awkward[] = {
      "it's",                       // ends an SQL string literal
      "\"quoted\"",                 // ends an SQL identifier
      "x'); DROP TABLE prefs; --",  // would run if spliced into SQL
      "a;b",                        // separates SQL statements
      "%s %n ?1 :name @p $v",       // printf and SQLite parameter syntax
      "größe",                      // two-byte UTF-8
      "日本語 🎮",                   // three- and four-byte UTF-8
      "",                           // the empty key
      "nul\0inside"s,               // cut short if treated as a C string
      "line\nbreak\ttab",
      std::string(10000, 'z'),
  };
  {
    PrefsStore store = open();
    // The text serves as the key and as part of the value, so one write tests both bindings.
    for (const std::string& s : awkward) store.setString(s, "value of " + s);
    store.setString("empty value", "");
  }
  PrefsStore store = open();
  RawDb raw(file());
  // The extra one is the "empty value" key. With 11 awkward keys the store must hold 12 entries,
  // so no two of them may collapse into one.
  EXPECT_EQ(store.entries().size(), std::size(awkward) + 1);
  for (const std::string& s : awkward) {
    // Cuts the trace to 40 bytes so that the key of 10000 characters does not flood a failure
    // message.
    SCOPED_TRACE(s.substr(0, 40));
    EXPECT_EQ(store.getString(s, "missing"), "value of " + s);
    auto row = raw.row(s);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value, "value of " + s);
  }
  EXPECT_EQ(store.getString("empty value", "missing"), "");
  // TEXT storage matters here: a NULL in the value column reads as unset, so an empty string
  // stored as NULL would come back as "missing" after a restart.
  EXPECT_EQ(raw.row("empty value")->storage, SQLITE_TEXT);
}

TEST_F(PrefsStoreTest, FileIsAPlainTableThatSqlite3CanRead) {
  PrefsStore store = open();
  store.setInt("coins", 123);
  store.setFloat("volume", 0.8f);
  store.setString("name", "Ann");
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.file(), file());

  // Read while the store is still open: each write is already committed.
  RawDb raw(file());
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
  // The value column is expected without a declared type. SQLite then applies no conversion on
  // writing, and integers, floats and text keep their own storage class, which the loop below
  // checks.
  EXPECT_EQ(raw.scalar("SELECT group_concat(name || ':' || type, ',') FROM pragma_table_info('prefs')"),
            "key:TEXT,type:TEXT,value:");
  struct Want {
    const char* key;
    const char* type;
    const char* value;
    int storage;
  };
  for (const Want& want :
       {Want{"coins", "int", "123", SQLITE_INTEGER}, Want{"volume", "float", "0.8", SQLITE_FLOAT},
        Want{"name", "text", "Ann", SQLITE_TEXT}}) {
    SCOPED_TRACE(want.key);
    auto row = raw.row(want.key);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->type, want.type);
    // 0.8f widened straight to a double is about 0.800000011920929. Expecting "0.8" means the file
    // must hold the double for the float's short decimal, which is also what a person reading the
    // table expects.
    EXPECT_EQ(row->value, want.value);
    EXPECT_EQ(row->storage, want.storage);
  }
}

// The writes go in as name, volume, coins and must come out as coins, name, volume, so a list in
// insertion order fails.
TEST_F(PrefsStoreTest, EntriesAreSortedWithValuesAsText) {
  PrefsStore store = open();
  store.setString("name", "Ann");
  store.setFloat("volume", 0.8f);
  store.setInt("coins", -5);
  auto entries = store.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "coins");
  EXPECT_EQ(entries[0].type, PrefType::Int);
  EXPECT_EQ(entries[0].value, "-5");
  EXPECT_EQ(entries[1].key, "name");
  EXPECT_EQ(entries[1].value, "Ann");
  EXPECT_EQ(entries[2].key, "volume");
  EXPECT_EQ(entries[2].type, PrefType::Float);
  EXPECT_EQ(entries[2].value, "0.8");
}

// The temporary store is destroyed at the end of its statement, so the checks see the folder after
// the close.
TEST_F(PrefsStoreTest, ClosingLeavesOnlyTheMainFile) {
  { open().setInt("a", 1); }
  // SQLite removes the WAL only when every statement was finalised and the close succeeded.
  EXPECT_FALSE(fs::exists(dir() / "prefs.sqlite3-wal"));
  EXPECT_FALSE(fs::exists(dir() / "prefs.sqlite3-shm"));
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(PrefsStoreTest, FlushMovesEverythingIntoTheMainFile) {
  PrefsStore store = open();
  store.setInt("coins", 77);
  store.setString("name", "Ann");
  // The store stays open until the copy has been read. Closing it first would move the WAL into
  // the main file anyway and hide a flush that did nothing.
  ASSERT_TRUE(store.flush());

  // Only the main file is copied, so anything still in the WAL would be missing from the copy.
  TempDir copy;
  fs::copy_file(file(), copy.path() / PrefsStore::kFileName);
  PrefsStore copied = PrefsStore::open(copy.path());
  EXPECT_EQ(copied.getInt("coins", 0), 77);
  EXPECT_EQ(copied.getString("name", ""), "Ann");
}

TEST_F(PrefsStoreTest, HandEditedRowsReadSanely) {
  // A row put into the file behind the store's back. readType drives the checks: with a type, the
  // key is present and no warning is logged; with nullopt, the key is absent and there is exactly
  // one warning. Out-of-range numbers belong to the first group: 1 << 40 is read as INT_MAX, and
  // -1e300 as the lowest finite float, without a warning.
  struct EditCase {
    const char* name;
    const char* type;
    RawDb::Raw value;
    std::optional<PrefType> readType;  // nullopt: reads as unset
    const char* readValue = "";
  };
  const EditCase cases[] = {
      // A value of the wrong kind for its type is not converted: it reads as unset, with a warning.
      {"int held as text", "int", std::string("12"), std::nullopt},
      {"int held as other text", "int", std::string("abc"), std::nullopt},
      {"int held as text with a number in front", "int", std::string("12abc"), std::nullopt},
      {"int held as real", "int", 7.9, std::nullopt},
      {"int beyond 32 bits", "int", sqlite3_int64{1} << 40, PrefType::Int, "2147483647"},
      {"float held as text", "float", std::string("2.5"), std::nullopt},
      {"float held as integer", "float", sqlite3_int64{3}, PrefType::Float, "3"},
      {"float beyond float range", "float", -1e300, PrefType::Float, "-3.4028235e+38"},
      {"text held as integer", "text", sqlite3_int64{42}, std::nullopt},
      {"null value", "int", std::monostate{}, std::nullopt},
      {"unknown type", "bool", sqlite3_int64{1}, std::nullopt},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    { PrefsStore::open(dir.path()).setInt("other", 1); }
    RawDb(dir.path() / PrefsStore::kFileName).put("k", c.type, c.value);

    // Starts capturing after the file has been prepared, so the count covers just the open under
    // test and what follows it.
    LogCapture log;
    PrefsStore store = PrefsStore::open(dir.path());
    // One unreadable row must not cost the player the rows beside it.
    EXPECT_EQ(store.getInt("other", 0), 1);
    EXPECT_EQ(store.hasKey("k"), c.readType.has_value());
    EXPECT_EQ(log.count(LogLevel::Warning), c.readType ? 0u : 1u);
    for (const auto& entry : store.entries()) {
      if (entry.key != "k") continue;
      EXPECT_EQ(entry.type, *c.readType);
      EXPECT_EQ(entry.value, c.readValue);
    }
    // Even a row that read as unset can be deleted.
    store.deleteKey("k");
    // The store is still open here, so a second connection finding no row means the delete has
    // already been committed.
    EXPECT_FALSE(RawDb(dir.path() / PrefsStore::kFileName).row("k").has_value());
  }
}

// Uses a default-constructed store, which has no file behind it. Each view is compared within its
// own statement and none is held across a later write, so the test makes no claim about how long a
// view stays valid.
TEST(PrefsStoreViews, ViewReadsMatchCopiesAndFollowTypes) {
  PrefsStore store;
  store.setString("date", "2026-12-29T10:05:00Z");
  store.setInt("count", 3);
  EXPECT_EQ(store.getStringView("date", "-"), "2026-12-29T10:05:00Z");
  EXPECT_EQ(store.getStringView("count", "-"), "-");  // another type: the default
  EXPECT_EQ(store.getStringView("missing", "-"), "-");
  store.setString("date", "later");
  EXPECT_EQ(store.getStringView("date", "-"), "later");
}
