/*
 * Serves typed reads from a cache in memory and passes changes on to a SQLite database when there
 * is one. A delete updates the cache and the revision first, then runs its statement; if writes
 * are deferred or the statement fails, it notes the change in unsaved or unsavedWipe instead. An
 * open batch raises batchDepth so that changes wait for its end, and flush() writes what is
 * pending before it checkpoints.
 */
#include "prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <variant>

#include "core/Log.h"
#include "prefs/PrefsStoreImpl.h"

namespace engine {

namespace fs = std::filesystem;
using namespace prefsdb;

// parseType() accepts exactly these words, so changing one would make rows already stored with it
// read as absent.
const char* toString(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::Text: return "text";
  }
  return "?";
}

// Keeps the store's address, so the store must neither be moved from nor destroyed while the batch
// is open.
PrefsStore::Batch::Batch(PrefsStore& store) : store_(&store) {
  assert(store.impl_ && "PrefsStore::Batch on a store that was moved from");
  ++store.impl_->batchDepth;
}

PrefsStore::Batch::~Batch() {
  if (store_ != nullptr) commit();
}

bool PrefsStore::Batch::commit() {
  assert(store_ != nullptr && "PrefsStore::Batch committed twice");
  PrefsStore& store = *store_;
  // Cleared before the batch ends, so the destructor does not end it a second time.
  store_ = nullptr;
  store.impl_->endBatch();
  return store.persistent();
}

// These members are defined here because unique_ptr needs the complete Impl to destroy it, and the
// public header only declares it.
PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) {}
PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

PrefsStore PrefsStore::open(const fs::path& dataDir) {
  auto impl = std::make_unique<Impl>();
  impl->attach(dataDir);
  return PrefsStore(std::move(impl));
}

// Moving from a store leaves impl_ null, and the methods below dereference it.
#define HUNT_PREFS_LIVE() assert(impl_ && "PrefsStore used after it was moved from")

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  // Null stands for both a missing key and a value of another type, so one test covers the two.
  const std::string* value = it != impl_->cache.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? *value : std::string(defaultValue);
}

std::string_view PrefsStore::getStringView(std::string_view key, std::string_view defaultValue) const {
  HUNT_PREFS_LIVE();
  auto it = impl_->cache.find(key);
  const std::string* value = it != impl_->cache.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? std::string_view(*value) : defaultValue;
}

void PrefsStore::setInt(std::string_view key, int value) {
  HUNT_PREFS_LIVE();
  impl_->store(key, value);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  HUNT_PREFS_LIVE();
  // SQLite stores NaN as NULL, so it would not survive a restart.
  assert(!std::isnan(value) && "PrefsStore::setFloat: NaN cannot be stored");
  impl_->store(key, value);
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  HUNT_PREFS_LIVE();
  impl_->store(key, std::string(value));
}

bool PrefsStore::hasKey(std::string_view key) const {
  HUNT_PREFS_LIVE();
  return impl_->cache.find(key) != impl_->cache.end();
}

void PrefsStore::deleteKey(std::string_view key) {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  auto it = impl.cache.find(key);
  if (it != impl.cache.end()) impl.cache.erase(it);
  // Raised even when the key was absent or there is no database: a reader may recompute for
  // nothing but does not miss a delete.
  ++impl.revision;
  if (impl.db == nullptr) return;
  // Run even for a key not in memory: it may be a row that could not be read.
  if (impl.deferred()) {
    // Only the key is noted, not that it was deleted; its absence from the cache is what tells the
    // two apart.
    impl.unsaved.emplace(key);
    if (impl.batchDepth == 0) impl.retryPending("deleting from");
    return;
  }
  bindText(impl.erase.get(), 1, key);
  int rc = impl.runRow(impl.erase);
  if (rc != SQLITE_OK) {
    // Noted so that a later write or flush can repeat the delete.
    impl.unsaved.emplace(key);
    impl.diskFailed(sqlite3_errmsg(impl.db));
  }
}

void PrefsStore::deleteAll() {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  impl.cache.clear();
  ++impl.revision;
  if (impl.db == nullptr) return;
  if (impl.deferred()) {
    // The wipe covers keys noted earlier: with a and b waiting, the set becomes empty and only the
    // flag remains.
    impl.unsaved.clear();
    impl.unsavedWipe = true;
    if (impl.batchDepth == 0) impl.retryPending("clearing");
    return;
  }
  int rc = impl.runRow(impl.eraseAll);
  if (rc != SQLITE_OK) {
    impl.unsaved.clear();
    impl.unsavedWipe = true;
    impl.diskFailed(sqlite3_errmsg(impl.db));
  }
}

bool PrefsStore::flush() {
  HUNT_PREFS_LIVE();
  Impl& impl = *impl_;
  assert(impl.batchDepth == 0 && "PrefsStore::flush inside a batch");
  if (impl.db == nullptr) return false;
  // Pending changes go first, because a checkpoint only carries over what is already committed to
  // the WAL.
  if (impl.pending() && impl.writeUnsaved() != SQLITE_OK) {
    // A pending wipe counts as one change, so two keys and a wipe are reported as 3.
    logWarning("Prefs: flushing %s failed (%s); %zu change(s) are kept in memory", impl.file.c_str(),
               impl.lastError.c_str(), impl.unsaved.size() + (impl.unsavedWipe ? 1 : 0));
    return false;
  }
  // FULL waits for writers and copies every committed frame into the database file; PASSIVE could
  // report success with frames left behind.
  int rc = sqlite3_wal_checkpoint_v2(impl.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Committed writes are still safe in the WAL; only a power cut could lose them.
    logWarning("Prefs: could not checkpoint %s: %s", impl.file.c_str(), sqlite3_errmsg(impl.db));
    return false;
  }
  return true;
}

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
  HUNT_PREFS_LIVE();
  std::vector<Entry> out;
  out.reserve(impl_->cache.size());
  for (const auto& [key, value] : impl_->cache) {
    // The type is kept beside the text because the int 5 and the text "5" would otherwise look the
    // same.
    Entry entry{key, typeOf(value), {}};
    switch (entry.type) {
      case PrefType::Int: entry.value = std::to_string(std::get<int>(value)); break;
      case PrefType::Float: entry.value = floatText(std::get<float>(value)); break;
      case PrefType::Text: entry.value = std::get<std::string>(value); break;
    }
    out.push_back(std::move(entry));
  }
  // Keys compare byte by byte, so "Zoom" comes before "audio".
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

bool PrefsStore::persistent() const {
  HUNT_PREFS_LIVE();
  return impl_->db != nullptr && !impl_->pending();
}

std::uint64_t PrefsStore::revision() const {
  HUNT_PREFS_LIVE();
  return impl_->revision;
}

const fs::path& PrefsStore::file() const {
  HUNT_PREFS_LIVE();
  return impl_->file;
}

void PrefsStore::failWritesForTesting(bool fail) {
  HUNT_PREFS_LIVE();
  assert(impl_->db != nullptr && "PrefsStore::failWritesForTesting needs a store backed by a file");
  sqlite3_exec(impl_->db, fail ? "PRAGMA query_only=ON" : "PRAGMA query_only=OFF", nullptr, nullptr, nullptr);
}

void PrefsStore::setWriteHookForTesting(std::function<void(WriteStep)> hook) {
  HUNT_PREFS_LIVE();
  impl_->writeHook = std::move(hook);
}

#undef HUNT_PREFS_LIVE

}  // namespace engine
