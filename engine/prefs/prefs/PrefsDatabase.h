#pragma once

// Inside engine/prefs only: opening a preferences database and checking that it is ours before
// anything is written to it.

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/PrefsValue.h"
#include "prefs/SqliteStatement.h"

namespace engine::prefsdb {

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

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Binds and runs the prepared kUpsert for one key.
int writeValue(Statement& upsert, std::string_view key, const Value& value);

// Checks before changing anything, so a file that turns out not to be ours is moved aside
// untouched. name is a path, or a file: URI when opened read-only.
Attempt openChecked(const std::string& name, bool writable);

}  // namespace engine::prefsdb
