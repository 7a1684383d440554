/*
 * Formats log lines and delivers them to the thread's current log. The free functions build the
 * text and pass it to Log::current(), whose write() stores it in the ring, copies it to the
 * captures open on the thread and calls the sinks. LogScope and LogCapture each save the previous
 * thread-local pointer and put it back on destruction, so each kind must end in the reverse order
 * of its start.
 */
#include "core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/World.h"

namespace engine {

const char* toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {
// Per thread, so that no log is shared between threads: the current game's log and the captures.
thread_local Log* currentLog = nullptr;
thread_local LogCapture* innermostCapture = nullptr;
}  // namespace

Log& Log::current() {
  if (currentLog) return *currentLog;
  // Built once per thread on first use, so its ring and sinks persist between calls.
  thread_local Log outsideAnyGame;
  return outsideAnyGame;
}

Log& log(World& world) { return world.context().service<Log>(); }

LogScope::LogScope(Log& log) : previous_(currentLog) { currentLog = &log; }
LogScope::~LogScope() { currentLog = previous_; }

void Log::write(LogLevel level, std::string_view text) {
  recent_.push(level, text);
  // Walks from the innermost capture outwards, so nested captures all receive the line.
  for (LogCapture* c = innermostCapture; c; c = c->outer_)
    c->lines_.push_back(LogLine{level, std::string(text)});
  if (sinks_.empty()) {
    // An open capture also silences standard error, even for warnings and errors.
    if (level >= LogLevel::Warning && !innermostCapture) {
      std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    }
    return;
  }
  // A copy: a sink that writes to the log may take over the ring's slot while others are called.
  // Index loop: a sink may add another sink while being called.
  const LogLine line{level, std::string(text)};
  for (std::size_t i = 0; i < sinks_.size(); ++i) sinks_[i].second(line);
}

Log::SinkId Log::addSink(Sink sink) {
  // Ids count up from 1 and are not handed out again, so removing one twice erases nothing.
  SinkId id = nextId_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::removeSink(SinkId id) {
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

namespace {
void writeFormatted(LogLevel level, const char* format, va_list args) {
  char small[512];
  va_list copy;
  // vsnprintf uses up the list it is given, and a long line needs a second pass over the
  // arguments.
  va_copy(copy, args);
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return;
  // The count leaves out the terminating zero: 511 characters still fit in the 512 bytes, 512 take
  // the heap path.
  if (static_cast<std::size_t>(needed) < sizeof small) {
    Log::current().write(level, std::string_view(small, static_cast<std::size_t>(needed)));
    return;
  }
  std::string big(static_cast<std::size_t>(needed) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(static_cast<std::size_t>(needed));
  Log::current().write(level, big);
}
}  // namespace

// A macro because va_start must run in the variadic function itself, where format is the last
// named parameter.
#define HUNT_LOG_FORWARD(level)        \
  va_list args;                        \
  va_start(args, format);              \
  writeFormatted(level, format, args); \
  va_end(args)

void logDebug(const char* format, ...) { HUNT_LOG_FORWARD(LogLevel::Debug); }
void logInfo(const char* format, ...) { HUNT_LOG_FORWARD(LogLevel::Info); }
void logWarning(const char* format, ...) { HUNT_LOG_FORWARD(LogLevel::Warning); }
void logError(const char* format, ...) { HUNT_LOG_FORWARD(LogLevel::Error); }

#undef HUNT_LOG_FORWARD

LogCapture::LogCapture() : outer_(innermostCapture) { innermostCapture = this; }

LogCapture::~LogCapture() {
  // Captures end in the reverse order of their start, as scopes do.
  innermostCapture = outer_;
}

bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

std::size_t LogCapture::count(LogLevel level) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
