#pragma once

// Inside engine/prefs only: a prepared SQLite statement that finalizes itself, and the text
// helpers every query of the store uses.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine::prefsdb {

// An empty view may carry a null pointer, for which sqlite3_bind_text would bind NULL.
bool bindText(sqlite3_stmt* stmt, int index, std::string_view text);
std::string columnText(sqlite3_stmt* stmt, int column);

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

}  // namespace engine::prefsdb
