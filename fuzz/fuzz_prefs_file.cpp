// The store opening whatever bytes lie in its file (and its write-ahead log): it never fails
// badly, and once it says a write is persistent, a reopened store reads that write back.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const fs::path& folder() {
  static const fs::path dir = fs::temp_directory_path() / ("hunt-fuzz-prefs-" + std::to_string(::getpid()));
  return dir;
}
}  // namespace

// Input: a 2-byte little-endian length n, n bytes of the database file, the rest its -wal file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Log::SinkId quiet = engine::Log::instance().addSink([](const engine::LogLine&) {});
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
  writeFile(file, db, dbBytes);
  if (db + dbBytes < data + size) writeFile(fs::path(file) += "-wal", db + dbBytes, size - 2 - dbBytes);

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
    durable = store.flush() && store.persistent();
  }
  if (durable) {
    engine::PrefsStore again = engine::PrefsStore::open(dir);
    hunt::fuzz::fuzzCheck(again.getInt("coins", 0) == 123457 && again.getString("fuzz", "") == "written",
                          "a write the store called persistent reads back after reopening");
  }
  fs::remove_all(dir, ec);
  return 0;
}
