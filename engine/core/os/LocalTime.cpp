/*
 * Splits a time point into whole seconds for localtime_r and a remainder for the sub-second field.
 */
#include "os/LocalTime.h"

#include <time.h>

namespace engine {

LocalDateTime toLocalTime(std::chrono::system_clock::time_point at) {
  using namespace std::chrono;
  const auto sinceEpoch = at.time_since_epoch();
  // Rounding down, not towards zero, keeps the fraction non-negative before 1970: -0.25 s becomes
  // -1 s plus 750000 microseconds, giving 7500 tenThousandths.
  auto whole = floor<seconds>(sinceEpoch);
  auto fraction = duration_cast<microseconds>(sinceEpoch - whole).count();
  const time_t seconds = static_cast<time_t>(whole.count());
  tm parts{};
  LocalDateTime out;
  if (localtime_r(&seconds, &parts) == nullptr) return out;
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = parts.tm_sec;
  out.tenThousandths = static_cast<int>(fraction / 100);
  return out;
}

}  // namespace engine
