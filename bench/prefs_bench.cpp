// The preferences store against raw SQLite doing the same writes: each side has a real file in a
// fresh folder of its own, in WAL mode with synchronous=NORMAL, and the same table and upsert
// statement (prepared once). Ours: PrefsStore::setInt and the rest (its cache, the change check,
// one committed upsert). Bare: sqlite3_bind, sqlite3_step, sqlite3_reset on the prepared upsert.
// The two sides are timed in turn, A B A B, on one core; figures are the median of the rounds with
// min and max, and the machine's load. Afterwards both files are read back with raw SQLite and
// must hold the same rows, or the benchmark fails.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <variant>

#include "bench/SideBySide.h"
#include "prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

constexpr int kRounds = 21;

fs::path freshDir() {
  std::string pattern = (fs::temp_directory_path() / "hunt-prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Ours, in a folder of its own.
class OurStore {
 public:
  OurStore() : dir_(freshDir()) { store_ = PrefsStore::open(dir_); }
  ~OurStore() {
    store_ = PrefsStore();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  PrefsStore* operator->() { return &store_; }
  fs::path file() const { return dir_ / PrefsStore::kFileName; }

 private:
  fs::path dir_;
  PrefsStore store_;
};

// Raw SQLite, set up as the store sets up its file.
class RawStore {
 public:
  RawStore() : dir_(freshDir()) {
    sqlite3_open_v2(file().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_prepare_v3(db_,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select_,
                       nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool ok() const { return upsert_ != nullptr && select_ != nullptr; }
  fs::path file() const { return dir_ / "raw.sqlite3"; }

  template <class Bind>
  void write(const std::string& key, const char* type, Bind bindValue) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    bindValue(upsert_);
    if (sqlite3_step(upsert_) != SQLITE_DONE) failed_ = true;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  void setInt(const std::string& key, int v) {
    write(key, "int", [v](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, v); });
  }
  void setFloat(const std::string& key, float v) {
    write(key, "float", [v](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(v)); });
  }
  void setString(const std::string& key, const std::string& v) {
    write(key, "text", [&v](sqlite3_stmt* s) {
      sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    });
  }
  int getInt(const std::string& key) {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : 0;
    sqlite3_reset(select_);
    return value;
  }
  bool flush() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) == SQLITE_OK;
  }
  bool failed() const { return failed_; }

 private:
  fs::path dir_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  bool failed_ = false;
};

// Every row of a file as text: key -> "type value" (floats compared as floats).
std::map<std::string, std::string> rowsOf(const fs::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    std::string value = type == "float" ? std::to_string(static_cast<float>(sqlite3_column_double(stmt, 2)))
                                        : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    rows[key] = type + " " + value;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Both files must hold the same rows, or the comparison means nothing.
void checkSame(benchmark::State& state, OurStore& ours, RawStore& raw) {
  if (!ours->persistent())
    return bench::disagree(state, "the store fell back to memory; nothing reaches the disk");
  if (!raw.ok() || raw.failed()) return bench::disagree(state, "raw SQLite failed to write");
  const auto a = rowsOf(ours.file());
  const auto b = rowsOf(raw.file());
  if (a.empty() || a != b) {
    std::string why = "the two files hold different rows (" + std::to_string(a.size()) + " against " +
                      std::to_string(b.size()) + ")";
    for (const auto& [key, value] : a) {
      auto it = b.find(key);
      if (it == b.end() || it->second != value) {
        why += ": " + key + " is '" + value + "' against '" +
               (it == b.end() ? std::string("none") : it->second) + "'";
        break;
      }
    }
    bench::disagree(state, why);
  }
}

template <class Ours, class Bare>
void compare(benchmark::State& state, int calls, OurStore& ours, RawStore& raw, Ours&& oursCall,
             Bare&& bareCall) {
  bench::pinToOneCore();
  bench::Rounds rounds;
  for (auto _ : state) {
    rounds = bench::interleave(kRounds, calls, oursCall, bareCall);
    state.SetIterationTime(bench::spreadOf(rounds.ours).median);
  }
  checkSame(state, ours, raw);
  bench::reportRounds(state, rounds, "us", 1e6);
}

// The value changes every time: writing an unchanged value is skipped and would measure nothing.
void BM_SetInt(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  const std::string key = "coins";
  int i = 0, j = 0;
  compare(
      state, 200, ours, raw, [&] { ours->setInt(key, ++i); }, [&] { raw.setInt(key, ++j); });
}
BENCHMARK(BM_SetInt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SetFloat(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  const std::string key = "volume";
  float f = 0.0f, g = 0.0f;
  compare(
      state, 200, ours, raw, [&] { ours->setFloat(key, f += 0.25f); },
      [&] { raw.setFloat(key, g += 0.25f); });
}
BENCHMARK(BM_SetFloat)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  const std::string key = "name";
  std::string a = "player-name-0000", b = a;
  int i = 0, j = 0;
  auto next = [](std::string& name, int& k) {
    name.replace(name.size() - 4, 4, std::to_string(10000 + (++k % 10000)).substr(1));
  };
  compare(
      state, 200, ours, raw,
      [&] {
        next(a, i);
        ours->setString(key, a);
      },
      [&] {
        next(b, j);
        raw.setString(key, b);
      });
}
BENCHMARK(BM_SetString)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Many keys: the table's index is part of the cost.
void BM_SetIntAmongThousandKeys(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  std::string keys[1000];
  for (int k = 0; k < 1000; ++k) {
    keys[k] = "key" + std::to_string(k);
    ours->setInt(keys[k], -1);
    raw.setInt(keys[k], -1);
  }
  int i = 0, j = 0;
  compare(
      state, 200, ours, raw,
      [&] {
        ++i;
        ours->setInt(keys[i % 1000], i);
      },
      [&] {
        ++j;
        raw.setInt(keys[j % 1000], j);
      });
}
BENCHMARK(BM_SetIntAmongThousandKeys)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ours answers from its cache; the bare side can only ask the file (a prepared SELECT).
void BM_GetInt(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  const std::string key = "coins";
  ours->setInt(key, 123);
  raw.setInt(key, 123);
  long long sumOurs = 0, sumBare = 0;
  compare(
      state, 20000, ours, raw, [&] { sumOurs += ours->getInt(key, 0); }, [&] { sumBare += raw.getInt(key); });
  if (sumOurs != sumBare) bench::disagree(state, "the two sides read different values");
}
BENCHMARK(BM_GetInt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A write followed by the checkpoint a save point would do; this one waits for the disk.
void BM_SetIntAndFlush(benchmark::State& state) {
  OurStore ours;
  RawStore raw;
  const std::string key = "coins";
  int i = 0, j = 0;
  bool flushed = true;
  compare(
      state, 20, ours, raw,
      [&] {
        ours->setInt(key, ++i);
        flushed = ours->flush() && flushed;
      },
      [&] {
        raw.setInt(key, ++j);
        flushed = raw.flush() && flushed;
      });
  if (!flushed) bench::disagree(state, "a flush failed");
}
BENCHMARK(BM_SetIntAndFlush)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

HUNT_BENCHMARK_MAIN();
