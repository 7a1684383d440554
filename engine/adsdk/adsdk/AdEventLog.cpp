#include "adsdk/AdEventLog.h"

#include <algorithm>
#include <cstdio>

#include "core/Log.h"

namespace engine {

void AdEventLog::record(const char* format, ...) {
  va_list args;
  va_start(args, format);
  recordv(format, args);
  va_end(args);
}

void AdEventLog::recordv(const char* format, va_list args) {
  char text[256];
  int written = std::vsnprintf(text, sizeof text, format, args);
  if (written < 0) return;
  // Longer lines are cut: ad events are short, and a cut line still says what happened.
  logInfo("%s%s", kPrefix, text);
  if (lines_.size() == kCapacity) lines_.pop_front();
  lines_.emplace_back(text);
}

std::string AdEventLog::masked(std::string_view id) {
  // Short identifiers show less, so that no setting can be read back from the log.
  const std::size_t shown = std::min<std::size_t>(4, id.size() / 3);
  std::string out(id.substr(0, shown));
  out += "...";
  out += "(" + std::to_string(id.size()) + ")";
  return out;
}

}  // namespace engine
