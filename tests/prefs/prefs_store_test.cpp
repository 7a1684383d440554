#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "core/Log.h"
#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file as the player's sqlite3 tool sees it, opened behind the store's back.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file; }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

  struct Row {
    std::string type;
    std::string value;
    int storage;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_NULL
  };
  std::optional<Row> row(std::string_view key) {
    sqlite3_stmt* stmt = prepare("SELECT type, value FROM prefs WHERE key = ?1");
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Row> out;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      Row row{text(stmt, 0), {}, sqlite3_column_type(stmt, 1)};
      row.value = text(stmt, 1);
      out = row;
    }
    sqlite3_finalize(stmt);
    return out;
  }

  using Raw = std::variant<std::monostate, sqlite3_int64, double, std::string>;
  void put(std::string_view key, std::string_view type, const Raw& value) {
    sqlite3_stmt* stmt = prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<sqlite3_int64>(&value)) sqlite3_bind_int64(stmt, 3, *i);
    if (auto* d = std::get_if<double>(&value)) sqlite3_bind_double(stmt, 3, *d);
    if (auto* s = std::get_if<std::string>(&value))
      sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
  }

  std::string scalar(const char* sql) {
    sqlite3_stmt* stmt = prepare(sql);
    std::string out = sqlite3_step(stmt) == SQLITE_ROW ? text(stmt, 0) : "<no row>";
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    return stmt;
  }
  static std::string text(sqlite3_stmt* stmt, int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
  }
  sqlite3* db_ = nullptr;
};

std::vector<fs::path> movedAside(const fs::path& dir) {
  static const std::regex kName(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)");
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (std::regex_match(entry.path().filename().string(), kName)) out.push_back(entry.path());
  return out;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_.path() / PrefsStore::kFileName; }
  PrefsStore open() const { return PrefsStore::open(dir_.path()); }
  const fs::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

constexpr int kIntDefault = -1;
constexpr float kFloatDefault = -2.5f;
constexpr const char* kStringDefault = "fallback";

struct TypedCase {
  const char* name;
  std::function<void(PrefsStore&)> write;
  std::optional<PrefType> type;  // nullopt: the key should be absent
  int wantInt = kIntDefault;
  float wantFloat = kFloatDefault;
  std::string wantString = kStringDefault;
};

void expectReads(const PrefsStore& store, const TypedCase& c) {
  EXPECT_EQ(store.getInt("k", kIntDefault), c.wantInt);
  EXPECT_EQ(store.getFloat("k", kFloatDefault), c.wantFloat);
  EXPECT_EQ(store.getString("k", kStringDefault), c.wantString);
  EXPECT_EQ(store.hasKey("k"), c.type.has_value());
  auto entries = store.entries();
  ASSERT_EQ(entries.size(), c.type ? 1u : 0u);
  if (c.type) {
    EXPECT_EQ(entries[0].type, *c.type);
  }
}

}  // namespace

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
    expectReads(PrefsStore::open(dir.path()), c);
    auto row = RawDb(dir.path() / PrefsStore::kFileName).row("k");
    ASSERT_EQ(row.has_value(), c.type.has_value());
    if (row) {
      EXPECT_EQ(row->type, toString(*c.type));
    }
  }
}

TEST_F(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAllReachTheFile) {
  {
    PrefsStore store = open();
    store.setInt("a", 1);
    store.setFloat("b", 2.0f);
    store.setString("c", "3");
    store.setInt("", 4);
    store.deleteKey("b");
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
    store.setInt("after", 9);
  }
  PrefsStore store = open();
  ASSERT_EQ(store.entries().size(), 1u);
  EXPECT_EQ(store.getInt("after", 0), 9);
}

TEST_F(PrefsStoreTest, AwkwardTextIsHarmlessAsKeyAndAsValue) {
  using namespace std::string_literals;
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
    for (const std::string& s : awkward) store.setString(s, "value of " + s);
    store.setString("empty value", "");
  }
  PrefsStore store = open();
  RawDb raw(file());
  EXPECT_EQ(store.entries().size(), std::size(awkward) + 1);
  for (const std::string& s : awkward) {
    SCOPED_TRACE(s.substr(0, 40));
    EXPECT_EQ(store.getString(s, "missing"), "value of " + s);
    auto row = raw.row(s);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value, "value of " + s);
  }
  EXPECT_EQ(store.getString("empty value", "missing"), "");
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
    EXPECT_EQ(row->value, want.value);
    EXPECT_EQ(row->storage, want.storage);
  }
}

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
  ASSERT_TRUE(store.flush());

  // Only the main file is copied, so anything still in the WAL would be missing from the copy.
  TempDir copy;
  fs::copy_file(file(), copy.path() / PrefsStore::kFileName);
  PrefsStore copied = PrefsStore::open(copy.path());
  EXPECT_EQ(copied.getInt("coins", 0), 77);
  EXPECT_EQ(copied.getString("name", ""), "Ann");
}

TEST_F(PrefsStoreTest, HandEditedRowsReadSanely) {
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

    LogCapture log;
    PrefsStore store = PrefsStore::open(dir.path());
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
    EXPECT_FALSE(RawDb(dir.path() / PrefsStore::kFileName).row("k").has_value());
  }
}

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
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

void makeDamagedPages(const fs::path& file) {
  {
    PrefsStore store = PrefsStore::open(file.parent_path());
    for (int i = 0; i < 50; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = readBytes(file);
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
    EXPECT_TRUE(log.contains(LogLevel::Warning, aside[0].string()));

    EXPECT_EQ(PrefsStore::open(dir.path()).getInt("coins", 0), 5);
    EXPECT_EQ(movedAside(dir.path()).size(), 1u);
  }
}

TEST_F(PrefsStoreTest, CorruptFileTakesItsWalAlong) {
  writeBytes(file(), std::string(4096, 'x'));
  writeBytes(dir() / "prefs.sqlite3-wal", "old wal");
  {
    PrefsStore store = open();
    store.setInt("coins", 5);
  }
  auto aside = movedAside(dir());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), std::string(4096, 'x'));
  fs::path asideWal = aside[0];
  asideWal += "-wal";
  EXPECT_EQ(readBytes(asideWal), "old wal");
  EXPECT_EQ(open().getInt("coins", 0), 5);
}

namespace {
// A store whose writes stopped reaching the file must keep serving the latest values from memory.
void expectServesFromMemory(PrefsStore& store) {
  store.setInt("coins", 2);
  store.setFloat("volume", 0.5f);
  store.setString("name", "Bo");
  store.setInt("coins", 3);
  store.deleteKey("gone");
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.getInt("coins", 0), 3);
  EXPECT_EQ(store.getFloat("volume", 0.0f), 0.5f);
  EXPECT_EQ(store.getString("name", ""), "Bo");
  EXPECT_FALSE(store.hasKey("gone"));
}
}  // namespace

TEST_F(PrefsStoreTest, FolderThatCannotExistGivesAMemoryStore) {
  writeBytes(dir() / "not-a-folder", "x");
  LogCapture log;
  PrefsStore store = PrefsStore::open(dir() / "not-a-folder" / "game");
  store.setInt("gone", 1);
  expectServesFromMemory(store);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.file().empty());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not-a-folder"));
}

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

TEST_F(PrefsStoreTest, ReadOnlyFolderAndFileStillLoadAndWorkFromMemory) {
  {
    PrefsStore store = open();
    store.setInt("coins", 1);
    store.setInt("gone", 1);
  }
  fs::permissions(file(), fs::perms::owner_read);
  fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream probe(dir() / "probe");
  if (probe) GTEST_SKIP() << "permissions do not stop this user (root?); FailingWrites covers the path";

  LogCapture log;
  PrefsStore store = open();
  EXPECT_EQ(store.getInt("coins", 0), 1);
  expectServesFromMemory(store);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(movedAside(dir()).empty());
}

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
      store.setString("digits", "042");
      store.setString("number", "1e3");
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, declared));
    EXPECT_TRUE(movedAside(dir.path()).empty()) << "a file that reads is not put aside";
    {
      RawDb raw(file);
      EXPECT_EQ(raw.scalar("SELECT type FROM pragma_table_info('prefs') WHERE name = 'value'"), "");
      EXPECT_EQ(raw.row("mode1")->storage, SQLITE_INTEGER);
      EXPECT_EQ(raw.row("digits")->storage, SQLITE_TEXT);
    }
    LogCapture again;
    PrefsStore store = PrefsStore::open(dir.path());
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
