#pragma once

#include <chrono>

namespace engine {

// A moment in the device's local time zone, broken down.
struct LocalDateTime {
  int year = 1970;
  int month = 1;           // 1..12
  int day = 1;             // 1..31
  int hour = 0;            // 0..23
  int minute = 0;          // 0..59
  int second = 0;          // 0..60
  int tenThousandths = 0;  // of a second, 0..9999
};

// `at` in the local time zone (the TZ environment variable, else the system's).
LocalDateTime toLocalTime(std::chrono::system_clock::time_point at);

}  // namespace engine
