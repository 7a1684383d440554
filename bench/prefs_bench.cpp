#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

// A real file in a fresh folder, so each write pays for its own WAL commit.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "hunt-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_ = PrefsStore::open(dir_);
  }
  ~BenchStore() {
    store_ = PrefsStore();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  PrefsStore& operator*() { return store_; }
  PrefsStore* operator->() { return &store_; }

 private:
  fs::path dir_;
  PrefsStore store_;
};

void checkPersistent(benchmark::State& state, const PrefsStore& store) {
  if (!store.persistent()) state.SkipWithError("the store fell back to memory; nothing reaches the disk");
}

// The value changes every time: writing an unchanged value is skipped and would measure nothing.
void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  checkPersistent(state, *store);
  int i = 0;
  for (auto _ : state) store->setInt("coins", ++i);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetFloat(benchmark::State& state) {
  BenchStore store;
  checkPersistent(state, *store);
  float f = 0.0f;
  for (auto _ : state) store->setFloat("volume", f += 0.25f);
}
BENCHMARK(BM_SetFloat)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  BenchStore store;
  checkPersistent(state, *store);
  std::string name = "player-name-0000";
  int i = 0;
  for (auto _ : state) {
    name.replace(name.size() - 4, 4, std::to_string(10000 + (++i % 10000)).substr(1));
    store->setString("name", name);
  }
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

// Many keys: the table's index is part of the cost.
void BM_SetIntAmongThousandKeys(benchmark::State& state) {
  BenchStore store;
  for (int k = 0; k < 1000; ++k) store->setInt("key" + std::to_string(k), 0);
  checkPersistent(state, *store);
  std::string keys[1000];
  for (int k = 0; k < 1000; ++k) keys[k] = "key" + std::to_string(k);
  int i = 0;
  for (auto _ : state) {
    ++i;
    store->setInt(keys[i % 1000], i);
  }
}
BENCHMARK(BM_SetIntAmongThousandKeys)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  BenchStore store;
  store->setInt("coins", 123);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("coins", 0));
}
BENCHMARK(BM_GetInt);

// A write followed by the checkpoint a save point would do; this one waits for the disk.
void BM_SetIntAndFlush(benchmark::State& state) {
  BenchStore store;
  checkPersistent(state, *store);
  int i = 0;
  for (auto _ : state) {
    store->setInt("coins", ++i);
    if (!store->flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_SetIntAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
