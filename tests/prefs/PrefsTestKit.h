/*
 * Lets a test reach one preferences file by two routes: through a PrefsStore opened on the
 * fixture's folder, and directly, as raw bytes or through a separate SQLite connection. A test can
 * plant damaged bytes or odd rows, open the store and check what it makes of them, or write
 * through the store and inspect the stored rows. SQLite failures in the direct route are reported
 * with EXPECT, so the test is marked failed but runs on.
 */
#pragma once

// What the preferences tests share: the file read and written behind the store's back, and a
// fixture with a fresh data folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace fs = std::filesystem;

namespace engine::test {

// A file that can't be opened reads as an empty string, just like an empty one.
inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file as the player's sqlite3 tool sees it, opened behind the store's back.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file; }
  // SQLite usually hands back a handle even when opening fails, so it is closed in either case;
  // closing null does nothing.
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
      // The storage class must be read before text() touches column 1, because sqlite3_column_text
      // may convert the value in place. An integer 3 thus comes back as value "3" with storage
      // SQLITE_INTEGER.
      Row row{text(stmt, 0), {}, sqlite3_column_type(stmt, 1)};
      row.value = text(stmt, 1);
      out = row;
    }
    sqlite3_finalize(stmt);
    return out;
  }

  using Raw = std::variant<std::monostate, sqlite3_int64, double, std::string>;
  // A monostate matches none of the get_if branches, so ?3 stays unbound and SQLite stores NULL.
  // SQLITE_STATIC makes no copy: the arguments must stay alive until the statement is finalized.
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

  // SQL NULL gives an empty string, which keeps it distinct from a query that yields no row.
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
    // The byte count is asked for after the text, so it measures the UTF-8 form, and it preserves
    // embedded zero bytes.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
  }
  sqlite3* db_ = nullptr;
};

// The whole name must match, so a name with anything after the Z is left out. Directory order is
// unspecified.
inline std::vector<fs::path> movedAside(const fs::path& dir) {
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

// A store whose writes stopped reaching the file must keep serving the latest values from memory.
inline void expectServesFromMemory(PrefsStore& store) {
  // Writes "coins" twice, so that the 3 read back shows the later value winning over the 2.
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

}  // namespace engine::test
