#include "prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "core/Log.h"

namespace engine {

namespace fs = std::filesystem;

const char* toString(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::Text: return "text";
  }
  return "?";
}

namespace {

// Alternatives in PrefType order, so index() is the type.
using Value = std::variant<int, float, std::string>;

PrefType typeOf(const Value& value) { return static_cast<PrefType>(value.index()); }

// Bitwise for floats, so -0 replaces 0.
bool sameValue(const Value& a, const Value& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa != nullptr && fb != nullptr)
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
  return a == b;
}

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

std::optional<PrefType> parseType(std::string_view word) {
  if (word == "int") return PrefType::Int;
  if (word == "float") return PrefType::Float;
  if (word == "text") return PrefType::Text;
  return std::nullopt;
}

std::string floatText(float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// A float widened as-is shows as 0.100000001490116 in the sqlite3 tool; the shortest decimal that
// reads back as the same float is what the player typed or wants to type.
double storedDouble(float value) {
  std::string text = floatText(value);
  double wide = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (result.ec == std::errc() && static_cast<float>(wide) == value) return wide;
  return static_cast<double>(value);
}

// Hand-edited rows can hold anything; clamp so the narrowing stays defined.
float readFloat(double wide) {
  if (std::isinf(wide)) return static_cast<float>(wide);
  return static_cast<float>(std::clamp(wide, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

int readInt(sqlite3_int64 wide) {
  return static_cast<int>(std::clamp<sqlite3_int64>(wide, INT_MIN, INT_MAX));
}

// sqlite3_bind_text binds NULL for a null pointer, and an empty string_view may carry one.
const char* textData(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, textData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    finalize();
    return sqlite3_prepare_v3(db, sql, -1, flags, &stmt_, nullptr);
  }
  void finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

  // Runs a statement that returns no rows and leaves it ready for the next use.
  int run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Returns SQLITE_DONE once every row was seen, else the error that stopped it.
template <class OnRow>
int eachRow(Statement& stmt, OnRow onRow) {
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) onRow(stmt.get());
  sqlite3_reset(stmt.get());
  return rc;
}

// The outcome of opening and checking one database file.
struct Attempt {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  bool corrupt = false;  // the file is not a prefs database, as opposed to one we may not touch
  std::string message;
  Cache rows;
  std::size_t unreadableRows = 0;
  std::string firstUnreadableKey;
  // The type the value column declares; our own table declares none.
  std::string valueType;
  // Keys whose values the declared type had changed and that were read back from that form.
  std::vector<std::string> recovered;
  // How the table was made, when not as ours: its rows are copied into one made as ours.
  std::string foreignTableSql;

  bool ok() const { return db != nullptr; }
};

void failAttempt(Attempt& attempt, sqlite3* db, int rc, std::string message) {
  int primary = rc & 0xff;
  attempt.rc = rc;
  attempt.corrupt =
      attempt.corrupt || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
  attempt.message = std::move(message);
  if (db != nullptr) sqlite3_close_v2(db);
  attempt.db = nullptr;
}

void failAttempt(Attempt& attempt, sqlite3* db, int rc) {
  failAttempt(attempt, db, rc, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// quick_check reports damage as rows rather than as an error code.
bool quickCheck(sqlite3* db, Attempt& attempt) {
  Statement check;
  int rc = check.prepare(db, "PRAGMA quick_check");
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    failAttempt(attempt, db, rc);
    return false;
  }
  std::string verdict = columnText(check.get(), 0);
  if (verdict != "ok") {
    attempt.corrupt = true;
    failAttempt(attempt, db, SQLITE_CORRUPT, "damaged: " + verdict);
    return false;
  }
  return true;
}

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

enum class Shape { Missing, Good };

// Our schema is the table and its key's index; a trigger, view or other table means the file is
// not ours (a trigger could make every acknowledged write vanish), with or without a prefs table:
// adding ours beside another program's tables would have the next start move it all aside.
bool onlyOurObjects(sqlite3* db, Attempt& attempt) {
  Statement extra;
  int rc =
      extra.prepare(db,
                    "SELECT type, name FROM sqlite_master WHERE NOT ((type = 'table' AND name = 'prefs') OR "
                    "(type = 'index' AND name = 'sqlite_autoindex_prefs_1' AND tbl_name = 'prefs'))");
  if (rc == SQLITE_OK) rc = sqlite3_step(extra.get());
  if (rc == SQLITE_ROW) {
    std::string what = columnText(extra.get(), 0) + " '" + columnText(extra.get(), 1).substr(0, 40) + "'";
    attempt.corrupt = true;
    failAttempt(attempt, db, SQLITE_FORMAT, "the schema holds a " + what + " that is not ours");
    return false;
  }
  if (rc != SQLITE_DONE) {
    failAttempt(attempt, db, rc);
    return false;
  }
  return true;
}

// Another program's table called prefs must not be written into, so anything other than our three
// columns counts as a file that is not ours.
std::optional<Shape> checkShape(sqlite3* db, Attempt& attempt) {
  if (!onlyOurObjects(db, attempt)) return std::nullopt;
  Statement kind;
  int rc = kind.prepare(db, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs'");
  if (rc == SQLITE_OK) rc = sqlite3_step(kind.get());
  if (rc == SQLITE_DONE) return Shape::Missing;
  if (rc != SQLITE_ROW) {
    failAttempt(attempt, db, rc);
    return std::nullopt;
  }
  bool good = columnText(kind.get(), 0) == "table";
  // A collation on the key merges keys that differ in case or trailing blanks, a check refuses
  // writes: our three columns made any other way are read, then rebuilt as ours.
  if (std::string sql = columnText(kind.get(), 1); sql != kCreateTable)
    attempt.foreignTableSql = std::move(sql);

  Statement columns;
  rc = columns.prepare(db, "SELECT name, lower(type), \"notnull\", pk, type FROM pragma_table_info('prefs')");
  int found = 0;
  if (rc == SQLITE_OK) {
    rc = eachRow(columns, [&](sqlite3_stmt* column) {
      std::string name = columnText(column, 0);
      std::string type = columnText(column, 1);
      bool notNull = sqlite3_column_int(column, 2) != 0;
      int pk = sqlite3_column_int(column, 3);
      if (name == "key") {
        good = good && type == "text" && pk == 1;
      } else if (name == "type") {
        good = good && type == "text" && notNull && pk == 0;
      } else {
        good = good && name == "value" && pk == 0;
        attempt.valueType = columnText(column, 4);
      }
      ++found;
    });
  }
  if (rc != SQLITE_DONE) {
    failAttempt(attempt, db, rc);
    return std::nullopt;
  }
  if (!good || found != 3) {
    attempt.corrupt = true;
    failAttempt(attempt, db, SQLITE_FORMAT, "table prefs does not have the columns key, type, value");
    return std::nullopt;
  }
  return Shape::Good;
}

// SQLite's rules, in its order, for how a declared column type converts what is stored in it.
enum class Affinity { None, Text, Numeric, Integer, Real };

Affinity affinityOf(std::string_view declared) {
  std::string lowerType(declared);
  for (char& c : lowerType) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  auto has = [&](std::string_view part) { return lowerType.find(part) != std::string::npos; };
  if (has("int")) return Affinity::Integer;
  if (has("char") || has("clob") || has("text")) return Affinity::Text;
  if (has("blob") || lowerType.empty()) return Affinity::None;
  if (has("real") || has("floa") || has("doub")) return Affinity::Real;
  return Affinity::Numeric;
}

// A column that declares a type changes what the store writes into it: TEXT turns numbers into
// their decimal text, REAL turns integers into reals. Those are turned back, exactly, so a player
// whose file has such a column keeps the progress it holds; a text that looked like a number
// under REAL, INTEGER or NUMERIC lost its form and stays unreadable.
std::optional<Value> readConverted(sqlite3_stmt* row, PrefType type, Affinity affinity) {
  const int kind = sqlite3_column_type(row, 2);
  if (affinity == Affinity::Text && kind == SQLITE_TEXT && type != PrefType::Text) {
    std::string text = columnText(row, 2);
    const char* end = text.data() + text.size();
    if (type == PrefType::Int) {
      sqlite3_int64 wide = 0;
      auto result = std::from_chars(text.data(), end, wide);
      if (result.ec == std::errc() && result.ptr == end && !text.empty()) return readInt(wide);
    } else {
      double wide = 0.0;
      auto result = std::from_chars(text.data(), end, wide);
      if (result.ec == std::errc() && result.ptr == end && !text.empty() && std::isfinite(wide))
        return readFloat(wide);
    }
  }
  if (affinity == Affinity::Real && kind == SQLITE_FLOAT && type == PrefType::Int) {
    double wide = sqlite3_column_double(row, 2);
    if (wide == std::trunc(wide) && wide >= INT_MIN && wide <= INT_MAX)
      return readInt(static_cast<sqlite3_int64>(wide));
  }
  return std::nullopt;
}

// Rows the player broke by hand are left in the file but read as absent.
bool loadRows(sqlite3* db, Attempt& attempt) {
  const Affinity affinity = affinityOf(attempt.valueType);
  Statement select;
  int rc = select.prepare(db, "SELECT key, type, value FROM prefs");
  if (rc == SQLITE_OK) {
    rc = eachRow(select, [&](sqlite3_stmt* row) {
      std::optional<PrefType> type = parseType(columnText(row, 1));
      std::string key = columnText(row, 0);
      if (!type || sqlite3_column_type(row, 0) == SQLITE_NULL || sqlite3_column_type(row, 2) == SQLITE_NULL) {
        if (attempt.unreadableRows++ == 0) attempt.firstUnreadableKey = key;
        return;
      }
      // A value of the wrong kind for its type reads as absent: converting 'abc' to 0 would hand
      // the game a value nobody stored.
      const int kind = sqlite3_column_type(row, 2);
      const bool fits = *type == PrefType::Int     ? kind == SQLITE_INTEGER
                        : *type == PrefType::Float ? kind == SQLITE_FLOAT || kind == SQLITE_INTEGER
                                                   : kind == SQLITE_TEXT;
      if (!fits) {
        if (std::optional<Value> converted = readConverted(row, *type, affinity)) {
          attempt.rows[key] = std::move(*converted);
          attempt.recovered.push_back(std::move(key));
          return;
        }
        if (attempt.unreadableRows++ == 0) attempt.firstUnreadableKey = key;
        return;
      }
      switch (*type) {
        case PrefType::Int: attempt.rows[key] = readInt(sqlite3_column_int64(row, 2)); break;
        case PrefType::Float: attempt.rows[key] = readFloat(sqlite3_column_double(row, 2)); break;
        case PrefType::Text: attempt.rows[key] = columnText(row, 2); break;
      }
    });
  }
  if (rc != SQLITE_DONE) {
    failAttempt(attempt, db, rc);
    return false;
  }
  return true;
}

bool exec(sqlite3* db, const char* sql, Attempt& attempt) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failAttempt(attempt, db, rc);
  return rc == SQLITE_OK;
}

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

int writeValue(Statement& upsert, std::string_view key, const Value& value) {
  sqlite3_stmt* stmt = upsert.get();
  bindText(stmt, 1, key);
  sqlite3_bind_text(stmt, 2, toString(typeOf(value)), -1, SQLITE_STATIC);
  switch (typeOf(value)) {
    case PrefType::Int: sqlite3_bind_int(stmt, 3, std::get<int>(value)); break;
    case PrefType::Float: sqlite3_bind_double(stmt, 3, storedDouble(std::get<float>(value))); break;
    case PrefType::Text: bindText(stmt, 3, std::get<std::string>(value)); break;
  }
  return upsert.run();
}

// A value column that declares a type goes on changing what is written into it, so every write
// would read back as another kind after a restart; a key collated NOCASE or RTRIM lets one key's
// write replace another's, a check refuses writes. The table becomes ours in one transaction (a
// kill leaves the old one): every row copied as it is, since a column without a type keeps each
// value's kind, and the values read back from their changed form written as they were meant.
bool rebuildAsOurs(sqlite3* db, Attempt& attempt) {
  const std::string why = "could not rebuild its table as ours: ";
  int rc =
      sqlite3_exec(db, "BEGIN IMMEDIATE; ALTER TABLE prefs RENAME TO prefs_typed", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db,
                      "INSERT INTO prefs(key, type, value) SELECT key, type, value FROM prefs_typed; "
                      "DROP TABLE prefs_typed",
                      nullptr, nullptr, nullptr);
  }
  Statement upsert;
  if (rc == SQLITE_OK) rc = upsert.prepare(db, kUpsert);
  for (auto key = attempt.recovered.begin(); rc == SQLITE_OK && key != attempt.recovered.end(); ++key)
    rc = writeValue(upsert, *key, attempt.rows.at(*key));
  upsert.finalize();
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Closing the connection rolls back what was begun.
    failAttempt(attempt, db, rc, why + sqlite3_errmsg(db));
    return false;
  }
  return true;
}

// Checks before changing anything, so a file that turns out not to be ours is moved aside untouched.
Attempt openChecked(const std::string& name, bool writable) {
  Attempt attempt;
  int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    failAttempt(attempt, db, rc);
    return attempt;
  }
  // The file may have been edited by anyone: no schema tricks, no triggers or views run, no
  // functions called from the schema.
  for (int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                     SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
    const int on = option == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0;
    sqlite3_db_config(db, option, on, nullptr);
  }
  // Another copy of the game may be writing; wait a little rather than fail at once.
  sqlite3_busy_timeout(db, 250);
  // SQLite quietly falls back to read-only for a write-protected file.
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    failAttempt(attempt, db, SQLITE_READONLY, "the file is write-protected");
    return attempt;
  }
  if (!quickCheck(db, attempt)) return attempt;
  std::optional<Shape> shape = checkShape(db, attempt);
  if (!shape) return attempt;

  if (writable) {
    // WAL with NORMAL commits without waiting for the disk yet survives a killed process; flush()
    // checkpoints for power cuts.
    if (!exec(db, "PRAGMA journal_mode=WAL", attempt) || !exec(db, "PRAGMA synchronous=NORMAL", attempt))
      return attempt;
    if (*shape == Shape::Missing && !exec(db, kCreateTable, attempt)) return attempt;
    // Taking the write lock finds a shared-memory file we may only read, which would otherwise
    // surface at the first write.
    if (!exec(db, "BEGIN IMMEDIATE; COMMIT", attempt)) return attempt;
  }
  if (*shape == Shape::Good && !loadRows(db, attempt)) return attempt;
  if (writable && !attempt.foreignTableSql.empty() && !rebuildAsOurs(db, attempt)) return attempt;
  attempt.db = db;
  return attempt;
}

// Caught before SQLite opens the file: it would delete a -wal lying next to a file it cannot read.
bool hasForeignHeader(const fs::path& file) {
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char head[16];
  in.read(head, sizeof head);
  std::streamsize got = in.gcount();
  // An empty file is a database SQLite has yet to write.
  return got != 0 && std::string_view(head, static_cast<std::size_t>(got)) != kMagic;
}

std::string uriFor(const fs::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '.' || c == '_' || c == '-' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Keeps the player's old file, never deletes it. Its journal files go with it: left behind, SQLite
// would replay them into the fresh database.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  std::string base = std::string(".corrupt-") + utcStamp();
  fs::path target = withSuffix(file, base);
  for (int n = 1; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n)
    target = withSuffix(file, base + "-" + std::to_string(n));

  if (fs::exists(file, ec)) {
    fs::rename(file, target, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
  }
  for (std::string_view companion : kCompanions) {
    fs::path from = withSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      error = "moved the file but not its " + std::string(companion) + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

struct PrefsStore::Impl {
  fs::path file;
  sqlite3* db = nullptr;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  Statement begin;
  Statement commit;
  Statement rollback;
  Cache cache;

  // Set by the first failed write and cleared once flush() has written everything out again, so
  // one outage gives one warning.
  bool writesFailing = false;
  // Changes not in the file yet: those of an open batch, and those a failed write kept.
  KeySet unsaved;
  bool unsavedWipe = false;
  int batchDepth = 0;
  std::string lastError;  // why the last transaction failed, kept past its rollback
  std::function<void(WriteStep)> writeHook;

  ~Impl() {
    // A last chance for changes an earlier failure kept in memory.
    if (db != nullptr && pending() && writeUnsaved() != SQLITE_OK) {
      logWarning("Prefs: the last write of %s at exit failed (%s); %zu change(s) are lost", file.c_str(),
                 lastError.c_str(), unsaved.size() + (unsavedWipe ? 1 : 0));
    }
    close();
  }

  void close() {
    for (Statement* stmt : {&upsert, &erase, &eraseAll, &begin, &commit, &rollback}) stmt->finalize();
    if (db == nullptr) return;
    int rc = sqlite3_close(db);
    if (rc != SQLITE_OK) logWarning("Prefs: closing %s failed: %s", file.c_str(), sqlite3_errstr(rc));
    db = nullptr;
  }

  void attach(const fs::path& dataDir);
  bool adopt(Attempt& attempt);
  bool loadReadOnly(const std::string& why);

  bool pending() const { return !unsaved.empty() || unsavedWipe; }
  // Whether a change waits in `unsaved` instead of going to the file now.
  bool deferred() const { return writesFailing || batchDepth > 0; }
  void stepped(WriteStep step) {
    if (writeHook) writeHook(step);
  }

  void store(std::string_view key, Value value);
  int writeRow(const std::string& key, const Value& value);
  // Runs a row statement, outside a transaction or in one.
  int runRow(Statement& stmt);
  void diskFailed(const char* why);
  // Everything pending in one transaction, so it lands whole or not at all.
  int writeUnsaved();
  // A change while earlier ones wait: tries the file again with all of them.
  void retryPending(const char* what);
  void endBatch();

  std::uint64_t revision = 0;
};

void PrefsStore::Impl::attach(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    logWarning("Prefs: cannot use folder %s (%s); settings are kept in memory only and lost on exit",
               dataDir.c_str(), ec.message().c_str());
    return;
  }
  file = dataDir / kFileName;

  Attempt attempt;
  // Reading a FIFO or a device would wait for ever; only a regular file can be ours.
  fs::file_status status = fs::status(file, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    attempt.corrupt = true;
    attempt.message = "not a regular file";
  } else if (hasForeignHeader(file)) {
    attempt.corrupt = true;
    attempt.message = "not an SQLite database";
  } else {
    attempt = openChecked(file.string(), true);
  }
  if (attempt.ok()) {
    if (!adopt(attempt)) {
      logWarning("Prefs: cannot write %s (%s); changes are kept in memory only and lost on exit",
                 file.c_str(), attempt.message.c_str());
    }
    return;
  }
  if (!attempt.corrupt) {
    if (!fs::exists(file, ec)) {
      logWarning("Prefs: cannot create %s (%s); settings are kept in memory only and lost on exit",
                 file.c_str(), attempt.message.c_str());
      file.clear();
      return;
    }
    if (loadReadOnly(attempt.message)) return;
    // Neither writable nor readable: as good as corrupt, and moving it aside lets a new one be made.
  }

  std::string error;
  std::optional<fs::path> aside = moveAside(file, error);
  if (!aside) {
    logWarning(
        "Prefs: %s is unusable (%s) and could not be moved aside (%s); settings are kept in "
        "memory only and lost on exit",
        file.c_str(), attempt.message.c_str(), error.c_str());
    return;
  }
  logWarning("Prefs: %s was unusable (%s); moved it to %s and started with fresh settings", file.c_str(),
             attempt.message.c_str(), aside->c_str());
  Attempt fresh = openChecked(file.string(), true);
  if (!fresh.ok() || !adopt(fresh)) {
    logWarning("Prefs: cannot create %s (%s); settings are kept in memory only and lost on exit",
               file.c_str(), fresh.message.c_str());
  }
}

bool PrefsStore::Impl::adopt(Attempt& attempt) {
  db = attempt.db;
  attempt.db = nullptr;
  cache = std::move(attempt.rows);
  if (attempt.unreadableRows > 0) {
    logWarning(
        "Prefs: %zu row(s) in %s have a type or value that cannot be read (first key '%s'); they "
        "read as unset",
        attempt.unreadableRows, file.c_str(), attempt.firstUnreadableKey.c_str());
  }
  if (!attempt.valueType.empty()) {
    logWarning(
        "Prefs: the value column of %s declared the type '%.40s', which makes SQLite change the kind of "
        "what is written; rebuilt the table without one, every row kept (%zu value(s) read back from "
        "the form it had changed them to)",
        file.c_str(), attempt.valueType.c_str(), attempt.recovered.size());
  } else if (!attempt.foreignTableSql.empty()) {
    logWarning("Prefs: the table of %s was not made as ours (%.120s); rebuilt it as ours, every row kept",
               file.c_str(), attempt.foreignTableSql.c_str());
  }
  // Prepared once, so a write pays only for its commit.
  constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
  int rc = upsert.prepare(db, kUpsert, kKeep);
  if (rc == SQLITE_OK) rc = erase.prepare(db, "DELETE FROM prefs WHERE key = ?1", kKeep);
  if (rc == SQLITE_OK) rc = eraseAll.prepare(db, "DELETE FROM prefs", kKeep);
  if (rc == SQLITE_OK) rc = begin.prepare(db, "BEGIN IMMEDIATE", kKeep);
  if (rc == SQLITE_OK) rc = commit.prepare(db, "COMMIT", kKeep);
  if (rc == SQLITE_OK) rc = rollback.prepare(db, "ROLLBACK", kKeep);
  if (rc != SQLITE_OK) {
    attempt.message = sqlite3_errmsg(db);
    close();
    return false;
  }
  return true;
}

// A write-protected file or folder still has the player's settings worth playing with.
bool PrefsStore::Impl::loadReadOnly(const std::string& why) {
  // immutable=1 reads without making -wal and -shm files that would outlive us, but skips the WAL,
  // so it is only first choice when there is no WAL to read.
  std::error_code ec;
  bool hasWal = fs::file_size(withSuffix(file, "-wal"), ec) > 0 && !ec;
  std::vector<std::string_view> queries = {"mode=ro&immutable=1"};
  if (hasWal) queries.insert(queries.begin(), "mode=ro");
  for (std::string_view query : queries) {
    Attempt attempt = openChecked(uriFor(file, query), false);
    if (!attempt.ok()) continue;
    sqlite3_close_v2(attempt.db);
    cache = std::move(attempt.rows);
    logWarning(
        "Prefs: cannot write %s (%s); read %zu setting(s) from it, changes are kept in memory only "
        "and lost on exit",
        file.c_str(), why.c_str(), cache.size());
    return true;
  }
  return false;
}

int PrefsStore::Impl::writeRow(const std::string& key, const Value& value) {
  int rc = writeValue(upsert, key, value);
  if (rc == SQLITE_OK) stepped(WriteStep::Row);
  return rc;
}

int PrefsStore::Impl::runRow(Statement& stmt) {
  int rc = stmt.run();
  if (rc == SQLITE_OK) stepped(WriteStep::Row);
  return rc;
}

void PrefsStore::Impl::diskFailed(const char* why) {
  writesFailing = true;
  logWarning(
      "Prefs: cannot write %s (%s); %zu change(s) are kept in memory and go with the next write that "
      "succeeds",
      file.c_str(), why, unsaved.size() + (unsavedWipe ? 1 : 0));
}

void PrefsStore::Impl::retryPending(const char* what) {
  if (writeUnsaved() == SQLITE_OK) return;
  logWarning("Prefs: %s %s failed again (%s); %zu change(s) are kept in memory", what, file.c_str(),
             lastError.c_str(), unsaved.size() + (unsavedWipe ? 1 : 0));
}

void PrefsStore::Impl::store(std::string_view key, Value value) {
  auto it = cache.find(key);
  if (it == cache.end()) {
    it = cache.emplace(std::string(key), std::move(value)).first;
  } else if (sameValue(it->second, value)) {
    return;  // the file already has it, or it is already queued in unsaved
  } else {
    it->second = std::move(value);
  }
  ++revision;
  if (db == nullptr) return;
  if (deferred()) {
    unsaved.insert(it->first);
    if (batchDepth == 0) retryPending("writing to");
    return;
  }
  int rc = writeRow(it->first, it->second);
  if (rc != SQLITE_OK) {
    unsaved.insert(it->first);
    diskFailed(sqlite3_errmsg(db));
  }
}

int PrefsStore::Impl::writeUnsaved() {
  int rc = begin.run();
  if (rc == SQLITE_OK && unsavedWipe) rc = runRow(eraseAll);
  for (auto key = unsaved.begin(); rc == SQLITE_OK && key != unsaved.end(); ++key) {
    auto it = cache.find(*key);
    if (it != cache.end()) {
      rc = writeRow(it->first, it->second);
    } else {
      bindText(erase.get(), 1, *key);
      rc = runRow(erase);
    }
  }
  if (rc == SQLITE_OK) rc = commit.run();
  if (rc != SQLITE_OK) {
    // Busy or locked included: the whole unit stays pending and is tried again as one.
    lastError = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) rollback.run();
    return rc;
  }
  stepped(WriteStep::Commit);
  unsaved.clear();
  unsavedWipe = false;
  if (writesFailing) {
    writesFailing = false;
    logInfo("Prefs: %s can be written again; saved the changes kept in memory", file.c_str());
  }
  return SQLITE_OK;
}

void PrefsStore::Impl::endBatch() {
  assert(batchDepth > 0 && "PrefsStore::Batch ended twice");
  if (--batchDepth > 0 || db == nullptr || !pending()) return;
  if (writesFailing) return retryPending("writing a batch to");
  if (writeUnsaved() != SQLITE_OK) diskFailed(lastError.c_str());
}

PrefsStore::Batch::Batch(PrefsStore& store) : store_(&store) {
  assert(store.impl_ && "PrefsStore::Batch on a store that was moved from");
  ++store.impl_->batchDepth;
}

PrefsStore::Batch::~Batch() {
  if (store_ != nullptr) commit();
}

bool PrefsStore::Batch::commit() {
  assert(store_ != nullptr && "PrefsStore::Batch committed twice");
  PrefsStore& store = *store_;
  store_ = nullptr;
  store.impl_->endBatch();
  return store.persistent();
}

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) {}
PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

PrefsStore PrefsStore::open(const fs::path& dataDir) {
  auto impl = std::make_unique<Impl>();
  impl->attach(dataDir);
  return PrefsStore(std::move(impl));
}

#define HUNT_PREFS_LIVE() assert(impl_ && "PrefsStore used after it was moved from")

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  const std::string* value = it != impl_->cache.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? *value : std::string(defaultValue);
}

std::string_view PrefsStore::getStringView(std::string_view key, std::string_view defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  const std::string* value = it != impl_->cache.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? std::string_view(*value) : defaultValue;
}

void PrefsStore::setInt(std::string_view key, int value) {
  HUNT_PREFS_LIVE();
  impl_->store(key, value);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  HUNT_PREFS_LIVE();
  // SQLite stores NaN as NULL, so it would not survive a restart.
  assert(!std::isnan(value) && "PrefsStore::setFloat: NaN cannot be stored");
  impl_->store(key, value);
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  HUNT_PREFS_LIVE();
  impl_->store(key, std::string(value));
}

bool PrefsStore::hasKey(std::string_view key) const {
  HUNT_PREFS_LIVE();
  return impl_->cache.find(key) != impl_->cache.end();
}

void PrefsStore::deleteKey(std::string_view key) {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  auto it = impl.cache.find(key);
  if (it != impl.cache.end()) impl.cache.erase(it);
  ++impl.revision;
  if (impl.db == nullptr) return;
  // Run even for a key not in memory: it may be a row that could not be read.
  if (impl.deferred()) {
    impl.unsaved.emplace(key);
    if (impl.batchDepth == 0) impl.retryPending("deleting from");
    return;
  }
  bindText(impl.erase.get(), 1, key);
  int rc = impl.runRow(impl.erase);
  if (rc != SQLITE_OK) {
    impl.unsaved.emplace(key);
    impl.diskFailed(sqlite3_errmsg(impl.db));
  }
}

void PrefsStore::deleteAll() {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  impl.cache.clear();
  ++impl.revision;
  if (impl.db == nullptr) return;
  if (impl.deferred()) {
    impl.unsaved.clear();
    impl.unsavedWipe = true;
    if (impl.batchDepth == 0) impl.retryPending("clearing");
    return;
  }
  int rc = impl.runRow(impl.eraseAll);
  if (rc != SQLITE_OK) {
    impl.unsaved.clear();
    impl.unsavedWipe = true;
    impl.diskFailed(sqlite3_errmsg(impl.db));
  }
}

bool PrefsStore::flush() {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  assert(impl.batchDepth == 0 && "PrefsStore::flush inside a batch");
  if (impl.db == nullptr) return false;
  if (impl.pending() && impl.writeUnsaved() != SQLITE_OK) {
    logWarning("Prefs: flushing %s failed (%s); %zu change(s) are kept in memory", impl.file.c_str(),
               impl.lastError.c_str(), impl.unsaved.size() + (impl.unsavedWipe ? 1 : 0));
    return false;
  }
  int rc = sqlite3_wal_checkpoint_v2(impl.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Committed writes are still safe in the WAL; only a power cut could lose them.
    logWarning("Prefs: could not checkpoint %s: %s", impl.file.c_str(), sqlite3_errmsg(impl.db));
    return false;
  }
  return true;
}

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
  HUNT_PREFS_LIVE();
  std::vector<Entry> out;
  out.reserve(impl_->cache.size());
  for (const auto& [key, value] : impl_->cache) {
    Entry entry{key, typeOf(value), {}};
    switch (entry.type) {
      case PrefType::Int: entry.value = std::to_string(std::get<int>(value)); break;
      case PrefType::Float: entry.value = floatText(std::get<float>(value)); break;
      case PrefType::Text: entry.value = std::get<std::string>(value); break;
    }
    out.push_back(std::move(entry));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

bool PrefsStore::persistent() const {
  HUNT_PREFS_LIVE();
  return impl_->db != nullptr && !impl_->pending();
}

std::uint64_t PrefsStore::revision() const {
  HUNT_PREFS_LIVE();
  return impl_->revision;
}

const fs::path& PrefsStore::file() const {
  HUNT_PREFS_LIVE();
  return impl_->file;
}

void PrefsStore::failWritesForTesting(bool fail) {
  HUNT_PREFS_LIVE();
  assert(impl_->db != nullptr && "PrefsStore::failWritesForTesting needs a store backed by a file");
  sqlite3_exec(impl_->db, fail ? "PRAGMA query_only=ON" : "PRAGMA query_only=OFF", nullptr, nullptr, nullptr);
}

void PrefsStore::setWriteHookForTesting(std::function<void(WriteStep)> hook) {
  HUNT_PREFS_LIVE();
  impl_->writeHook = std::move(hook);
}

#undef HUNT_PREFS_LIVE

}  // namespace engine
