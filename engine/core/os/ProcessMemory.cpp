/*
 * Scans /proc/self/status line by line and picks out the VmRSS and VmHWM figures.
 */
#include "os/ProcessMemory.h"

#include <cstdio>

namespace engine {

std::optional<ProcessMemory> ProcessMemory::read() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return std::nullopt;
  ProcessMemory memory;
  bool resident = false;
  bool peak = false;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "VmRSS: %llu kB", &kb) == 1) {
      memory.residentKb = kb;
      resident = true;
    } else if (std::sscanf(line, "VmHWM: %llu kB", &kb) == 1) {
      memory.peakResidentKb = kb;
      peak = true;
    }
  }
  std::fclose(status);
  // The resident size is required; a missing peak falls back to it, so peakResidentKb is filled in
  // whenever a value is returned.
  if (!resident) return std::nullopt;
  if (!peak) memory.peakResidentKb = memory.residentKb;
  return memory;
}

}  // namespace engine
