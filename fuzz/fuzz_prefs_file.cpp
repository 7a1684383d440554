// The store opening whatever bytes lie in its file (and its write-ahead log), or whatever schema
// SQL can build there: it never fails badly, a file it refuses is moved aside whole (never
// deleted), and once it says a write is persistent, a reopened store reads that write back.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "prefs/PrefsStore.h"

namespace {
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Statements that reach outside the one file (ATTACH, VACUUM INTO) are refused; the rest run, one
// after another past any that fail, with a bound on the work each may do.
int refuseOutside(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

void buildFromSql(const fs::path& file, std::string_view sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_set_authorizer(db, refuseOutside, nullptr);
  int budget = 0;
  sqlite3_progress_handler(
      db, 1000, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &budget);
  std::string text(sql);
  const char* at = text.c_str();
  const char* end = at + text.size();
  for (int statements = 0; at < end && statements < 64; ++statements) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    std::string lowered(rest.substr(0, rest.find(';')));
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    budget = 2000;
    if (lowered.find("vacuum") == std::string::npos &&
        sqlite3_prepare_v2(db, at, static_cast<int>(end - at), &stmt, &tail) == SQLITE_OK &&
        tail != nullptr) {
      if (stmt != nullptr) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
      }
      sqlite3_finalize(stmt);
      at = tail;
      continue;
    }
    sqlite3_finalize(stmt);
    const char* semicolon = std::find(at, end, ';');
    at = semicolon == end ? end : semicolon + 1;
  }
  sqlite3_close(db);
}

std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

const fs::path& folder() {
  static const fs::path dir = fs::temp_directory_path() / ("hunt-fuzz-prefs-" + std::to_string(::getpid()));
  return dir;
}
}  // namespace

// Input: either "--sql" and a line break, then SQL that builds the file (a schema of its own:
// column types, collations, WITHOUT ROWID, views, indexes, triggers); or a 2-byte little-endian
// length n, n bytes of the database file, the rest its -wal file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Log::SinkId quiet = engine::Log::current().addSink([](const engine::LogLine&) {});
  (void)quiet;
  const fs::path& dir = folder();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  std::size_t dbBytes = size;
  const std::uint8_t* db = data;
  if (size >= 2) {
    dbBytes = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    db = data + 2;
  }
  const fs::path file = dir / engine::PrefsStore::kFileName;
  static constexpr std::string_view kSql = "--sql\n";
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const bool fromSql = whole.substr(0, kSql.size()) == kSql;
  if (fromSql) {
    buildFromSql(file, whole.substr(kSql.size()));
  } else {
    writeFile(file, db, dbBytes);
    if (db + dbBytes < data + size) writeFile(fs::path(file) += "-wal", db + dbBytes, size - 2 - dbBytes);
  }
  // A file built by SQL has no journal beside it, so what the store moves aside must be these bytes.
  const std::string original = fromSql ? readFile(file) : std::string();

  bool durable = false;
  {
    engine::PrefsStore store = engine::PrefsStore::open(dir);
    for (const engine::PrefsStore::Entry& e : store.entries()) {
      store.getInt(e.key, 0);
      store.getFloat(e.key, 0.0f);
      store.getString(e.key, "");
    }
    store.getInt("coins", 50);
    store.getString("nextBonusDate", "-");
    store.setInt("coins", 123457);
    store.setString("fuzz", "written");
    // Keys that a collation on the key column would merge with the ones above.
    store.setInt("COINS", 9);
    store.setString("fuzz ", "blank");
    durable = store.flush() && store.persistent();
  }
  if (fromSql) {
    std::vector<fs::path> aside = movedAside(dir);
    hunt::fuzz::fuzzCheck(aside.size() <= 1, "a refused file is moved aside once");
    hunt::fuzz::fuzzCheck(aside.empty() || readFile(aside[0]) == original, "a refused file is kept whole");
  }
  if (durable) {
    engine::PrefsStore again = engine::PrefsStore::open(dir);
    hunt::fuzz::fuzzCheck(again.getInt("coins", 0) == 123457 && again.getString("fuzz", "") == "written" &&
                              again.getInt("COINS", 0) == 9 && again.getString("fuzz ", "") == "blank",
                          "a write the store called persistent reads back after reopening");
  }
  fs::remove_all(dir, ec);
  return 0;
}
