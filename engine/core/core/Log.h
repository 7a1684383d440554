#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppContext.h"
#include "core/LogRing.h"

namespace engine {

class World;

const char* toString(LogLevel level);

// A game's log, a service of its context (engine::log(world)). Lines go into a ring of recent
// lines and to every installed sink; with no sink installed, warnings and errors are also printed
// to standard error.
//
// The free functions below (logWarning...) write to the thread's current log: the log of the game
// whose code runs, entered by a LogScope (each world's frame and the application's own steps enter
// theirs), else the thread's own log for code outside any game. So two games in one process, even
// with their frames interleaved, each log only into their own.
class Log : public ContextService {
 public:
  using Sink = std::function<void(const LogLine&)>;
  using SinkId = std::size_t;

  Log() = default;
  explicit Log(AppContext& /*context*/) {}

  // The log the free functions write to on this thread now.
  static Log& current();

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

// The log of the game the world runs in.
Log& log(World& world);

// Makes a log the thread's current one while it lives; scopes nest, the innermost wins.
class LogScope {
 public:
  explicit LogScope(Log& log);
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  Log* previous_;
};

// printf-style helpers; format strings are the caller's own literals.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Captures every line written on this thread while it lives, whichever log it went to; for tests.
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
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* outer_;  // the capture that was active before this one
};

}  // namespace engine
