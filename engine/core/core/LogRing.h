#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The log's most recent lines, in a ring of slots made up front. A line is copied into the slot
// it takes over, whose text keeps its capacity, so writing a line allocates only when it is longer
// than any line that slot held before: a steady log allocates nothing for its ring.
class LogRing {
 public:
  static constexpr std::size_t kCapacity = 256;       // lines
  static constexpr std::size_t kReservedChars = 160;  // per slot, made up front

  LogRing();

  void push(LogLevel level, std::string_view text);
  void clear();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // From 0, the oldest, to size() - 1, the newest.
  const LogLine& operator[](std::size_t i) const { return slots_[(start_ + i) % kCapacity]; }
  const LogLine& front() const { return (*this)[0]; }
  const LogLine& back() const { return (*this)[size_ - 1]; }

  class Iterator {
   public:
    Iterator(const LogRing& ring, std::size_t index) : ring_(&ring), index_(index) {}
    const LogLine& operator*() const { return (*ring_)[index_]; }
    const LogLine* operator->() const { return &(*ring_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const LogRing* ring_;
    std::size_t index_;
  };
  // Oldest first.
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size_}; }

 private:
  std::vector<LogLine> slots_;
  std::size_t start_ = 0;  // slot of the oldest line
  std::size_t size_ = 0;
};

}  // namespace engine
