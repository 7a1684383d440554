/*
 * Keeps settings in an in-memory cache and mirrors them to an SQLite table. attach() opens the
 * file and adopt() takes over its handle and rows; where that fails, db stays null and the cache
 * serves alone. store() changes the cache first, then writes the row at once or, in a batch or
 * after a failed write, queues its key in unsaved. writeUnsaved() sends the queue as one
 * transaction, for endBatch(), retryPending() and the destructor.
 */
#include "prefs/PrefsStoreImpl.h"

#include <cassert>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "prefs/PrefsFiles.h"

namespace engine {

namespace fs = std::filesystem;
using namespace prefsdb;

PrefsStore::Impl::~Impl() {
  // A last chance for changes an earlier failure kept in memory.
  if (db != nullptr && pending() && writeUnsaved() != SQLITE_OK) {
    logWarning("Prefs: the last write of %s at exit failed (%s); %zu change(s) are lost", file.c_str(),
               lastError.c_str(), unsaved.size() + (unsavedWipe ? 1 : 0));
  }
  close();
}

void PrefsStore::Impl::close() {
  // sqlite3_close() refuses with SQLITE_BUSY while a prepared statement is left, so the statements
  // go first.
  for (Statement* stmt : {&upsert, &erase, &eraseAll, &begin, &commit, &rollback}) stmt->finalize();
  if (db == nullptr) return;
  int rc = sqlite3_close(db);
  if (rc != SQLITE_OK) logWarning("Prefs: closing %s failed: %s", file.c_str(), sqlite3_errstr(rc));
  db = nullptr;
}

void PrefsStore::Impl::attach(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // is_directory() can answer false without setting an error, so one is supplied to give the
  // warning a reason.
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
  // A missing file is not corrupt: exists() is false for it, and it goes on to the tests below.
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
    // When this fails the rows are already in cache, so saved settings still read although db is
    // null again.
    if (!adopt(attempt)) {
      logWarning("Prefs: cannot write %s (%s); changes are kept in memory only and lost on exit",
                 file.c_str(), attempt.message.c_str());
    }
    return;
  }
  // Only a corrupt file skips the read-only attempt and goes straight to being moved aside.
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

// Takes the handle and rows out of attempt. On false the handle is closed and attempt.message says
// why, but cache keeps the rows.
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
  // Each prepare runs only if the ones before it succeeded, so the message read below belongs to
  // the first failure.
  int rc = upsert.prepare(db, kUpsert, kKeep);
  if (rc == SQLITE_OK) rc = erase.prepare(db, "DELETE FROM prefs WHERE key = ?1", kKeep);
  if (rc == SQLITE_OK) rc = eraseAll.prepare(db, "DELETE FROM prefs", kKeep);
  if (rc == SQLITE_OK) rc = begin.prepare(db, "BEGIN IMMEDIATE", kKeep);
  if (rc == SQLITE_OK) rc = commit.prepare(db, "COMMIT", kKeep);
  if (rc == SQLITE_OK) rc = rollback.prepare(db, "ROLLBACK", kKeep);
  if (rc != SQLITE_OK) {
    // Copied before close(), because the text belongs to the connection.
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
  // For a missing WAL file_size() returns the largest uintmax_t, which is > 0, so ec has to be
  // tested as well. An empty WAL counts as none.
  bool hasWal = fs::file_size(withSuffix(file, "-wal"), ec) > 0 && !ec;
  std::vector<std::string_view> queries = {"mode=ro&immutable=1"};
  if (hasWal) queries.insert(queries.begin(), "mode=ro");
  for (std::string_view query : queries) {
    Attempt attempt = openChecked(uriFor(file, query), false);
    if (!attempt.ok()) continue;
    // Only the rows are wanted. db stays null, which makes store() stop at the cache from now on.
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
  // A wipe counts as one change however many rows it removes: three queued keys and a wipe are
  // reported as 4.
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
  // Counts changes to the cache, so it moves even when the file cannot be written; storing an
  // equal value returned above.
  ++revision;
  if (db == nullptr) return;
  if (deferred()) {
    // Only the key is queued and the value is read from cache when written, so a key set to 1, 2
    // and then 3 in a batch costs one row, holding 3.
    unsaved.insert(it->first);
    // Outside a batch, deferred() means an earlier write failed, so this change tries the whole
    // queue again.
    if (batchDepth == 0) retryPending("writing to");
    return;
  }
  int rc = writeRow(it->first, it->second);
  if (rc != SQLITE_OK) {
    // Queued before diskFailed(), whose count must include this change.
    unsaved.insert(it->first);
    diskFailed(sqlite3_errmsg(db));
  }
}

int PrefsStore::Impl::writeUnsaved() {
  int rc = begin.run();
  // The wipe has to come before the rows, or it would delete what this transaction has just
  // written.
  if (rc == SQLITE_OK && unsavedWipe) rc = runRow(eraseAll);
  for (auto key = unsaved.begin(); rc == SQLITE_OK && key != unsaved.end(); ++key) {
    auto it = cache.find(*key);
    // A queued key that is no longer in cache was removed, so its row is deleted.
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
    // A failed BEGIN opens no transaction, and SQLite ends some failed ones by itself; ROLLBACK
    // would then be an error.
    if (!sqlite3_get_autocommit(db)) rollback.run();
    return rc;
  }
  stepped(WriteStep::Commit);
  // Emptied only after the commit, so a failure at an earlier step leaves the queue whole for the
  // next try.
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
  // Only the outermost batch writes: ending one at depth 2 just lowers it to 1. The count drops
  // even without a database.
  if (--batchDepth > 0 || db == nullptr || !pending()) return;
  if (writesFailing) return retryPending("writing a batch to");
  if (writeUnsaved() != SQLITE_OK) diskFailed(lastError.c_str());
}

}  // namespace engine
