#pragma once

#include <cstdarg>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// The record of ad requests, shows and outcomes: each line goes to the engine log as
// "ads: <text>" and into a short record the console can show. Identifiers are never written in
// full; pass them through masked().
class AdEventLog {
 public:
  static constexpr const char* kPrefix = "ads: ";
  static constexpr std::size_t kCapacity = 64;

  void record(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void recordv(const char* format, va_list args);

  // The most recent lines without the prefix, oldest first. [Limit: kCapacity]
  const std::deque<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  // At most the first four characters (a third of a short one) and the length, e.g. "exam...(38)":
  // enough to tell settings apart.
  static std::string masked(std::string_view id);

 private:
  std::deque<std::string> lines_;
};

}  // namespace engine
