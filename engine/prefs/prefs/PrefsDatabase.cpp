#include "prefs/PrefsDatabase.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

namespace engine::prefsdb {
namespace {

std::optional<PrefType> parseType(std::string_view word) {
  if (word == "int") return PrefType::Int;
  if (word == "float") return PrefType::Float;
  if (word == "text") return PrefType::Text;
  return std::nullopt;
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

}  // namespace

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

}  // namespace engine::prefsdb
