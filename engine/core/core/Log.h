#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogRing.h"

namespace engine {

const char* toString(LogLevel level);

// Process-wide log. Lines go into a ring of recent lines and to every installed sink; with no
// sink installed, warnings and errors are also printed to standard error.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  using SinkId = std::size_t;

  static Log& instance();

  void write(LogLevel level, std::string_view text);

  SinkId addSink(Sink sink);
  void removeSink(SinkId id);

  // The most recent lines, oldest first. [Limit: kRecentCapacity]
  const LogRing& recent() const { return recent_; }
  void clearRecent() { recent_.clear(); }

  static constexpr std::size_t kRecentCapacity = LogRing::kCapacity;

 private:
  std::vector<std::pair<SinkId, Sink>> sinks_;
  LogRing recent_;
  SinkId nextId_ = 1;
};

// printf-style helpers; format strings are the caller's own literals.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Captures every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  bool contains(LogLevel level, std::string_view fragment) const;
  std::size_t count(LogLevel level) const;

 private:
  std::vector<LogLine> lines_;
  Log::SinkId id_;
};

}  // namespace engine
