#pragma once

// Inside engine/prefs only: what a PrefsStore holds.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "prefs/PrefsDatabase.h"
#include "prefs/PrefsStore.h"
#include "prefs/PrefsValue.h"
#include "prefs/SqliteStatement.h"

namespace engine {

struct PrefsStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  prefsdb::Statement upsert;
  prefsdb::Statement erase;
  prefsdb::Statement eraseAll;
  prefsdb::Statement begin;
  prefsdb::Statement commit;
  prefsdb::Statement rollback;
  prefsdb::Cache cache;

  // Set by the first failed write and cleared once flush() has written everything out again, so
  // one outage gives one warning.
  bool writesFailing = false;
  // Changes not in the file yet: those of an open batch, and those a failed write kept.
  prefsdb::KeySet unsaved;
  bool unsavedWipe = false;
  int batchDepth = 0;
  std::string lastError;  // why the last transaction failed, kept past its rollback
  std::function<void(WriteStep)> writeHook;

  ~Impl();
  void close();

  void attach(const std::filesystem::path& dataDir);
  bool adopt(prefsdb::Attempt& attempt);
  bool loadReadOnly(const std::string& why);

  bool pending() const { return !unsaved.empty() || unsavedWipe; }
  // Whether a change waits in `unsaved` instead of going to the file now.
  bool deferred() const { return writesFailing || batchDepth > 0; }
  void stepped(WriteStep step) {
    if (writeHook) writeHook(step);
  }

  void store(std::string_view key, prefsdb::Value value);
  int writeRow(const std::string& key, const prefsdb::Value& value);
  // Runs a row statement, outside a transaction or in one.
  int runRow(prefsdb::Statement& stmt);
  void diskFailed(const char* why);
  // Everything pending in one transaction, so it lands whole or not at all.
  int writeUnsaved();
  // A change while earlier ones wait: tries the file again with all of them.
  void retryPending(const char* what);
  void endBatch();

  std::uint64_t revision = 0;
};

}  // namespace engine
