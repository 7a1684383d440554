#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class PrefType { Int, Float, Text };

// The word stored in the `type` column: "int", "float" or "text".
const char* toString(PrefType type);

// The moments a write reaches the database, for tests that stop the process between them.
enum class WriteStep {
  Row,     // one row written or deleted; inside a batch its transaction has not committed yet
  Commit,  // a batch's transaction committed
};

// Player preferences kept in DIR/prefs.sqlite3, one row per key, so they can be read and edited with
// the sqlite3 tool. Reads come from memory; every write is committed at once, so a crash loses
// nothing. When the disk lets us down the store carries on from memory, says so in the log, and
// writes what is pending with the next write (or flush) that the disk takes, all of it in one
// transaction.
// Not thread-safe: use it from one thread.
class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Changes that belong together (coins taken and the gun they bought) reach the file in one
  // transaction: a killed process or a refusing disk leaves all of them or none. While a batch is
  // open, sets and deletes change what reads return at once and wait for the batch to end; a
  // batch opened inside another joins it. A batch that fails stays in memory as one unit and goes
  // with the next write that succeeds, as any failed write does.
  class Batch {
   public:
    explicit Batch(PrefsStore& store);
    ~Batch();  // commits, unless commit() already has
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Ends the batch; returns persistent(): true when every change of it is in the file, false
    // when none is (and, inside another batch, until the outermost one commits).
    bool commit();

   private:
    PrefsStore* store_;
  };

  struct Entry {
    std::string key;
    PrefType type;
    std::string value;  // as text, for the console
  };

  // Never fails: a file that is not a database is moved aside and replaced, and a folder that cannot
  // hold one gives a store that lives in memory only.
  static PrefsStore open(const std::filesystem::path& dataDir);

  // A store that lives in memory only, for when there is no data folder at all.
  PrefsStore();
  ~PrefsStore();
  PrefsStore(PrefsStore&&) noexcept;
  PrefsStore& operator=(PrefsStore&&) noexcept;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key holding another type reads as the caller's default; values are never converted.
  int getInt(std::string_view key, int defaultValue) const;
  float getFloat(std::string_view key, float defaultValue) const;
  std::string getString(std::string_view key, std::string_view defaultValue) const;
  // The same without a copy, for readers in a frame step; the view lasts until the key is next
  // written or deleted (the default must outlive the view too).
  std::string_view getStringView(std::string_view key, std::string_view defaultValue) const;

  // Setting a key replaces its value and its type.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Makes everything written so far survive a power cut, and retries writing what an earlier disk
  // failure kept in memory. Returns whether the file now holds every value. Not inside a batch.
  bool flush();

  // Sorted by key.
  std::vector<Entry> entries() const;

  // False while some change is only in memory: a store without a file, one whose last write
  // failed, or one inside a batch. Every later write tries the file again and takes what is
  // pending with it.
  bool persistent() const;

  // Changes with every change of a value, so that a reader can keep what it derived from one.
  std::uint64_t revision() const;

  // Empty when the store never had a file.
  const std::filesystem::path& file() const;

  // Makes the database refuse writes from now on, as a full or read-only disk would, even for root.
  void failWritesForTesting(bool fail);

  // Called at each step of a write that reached the database (a test may kill the process there
  // and look at what survived); an empty function removes it.
  void setWriteHookForTesting(std::function<void(WriteStep)> hook);

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The world's saved preferences: a memory-only store until the application installs its own
// with setPrefs. The store lives as long as the world's services.
PrefsStore& prefs(World& world);
void setPrefs(World& world, std::unique_ptr<PrefsStore> store);

}  // namespace engine
