#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The process's resident memory as the kernel reports it, in kibibytes: the resident set now and
// its peak since start-up. Nothing where the system does not tell (no /proc).
struct ProcessMemory {
  std::uint64_t residentKb = 0;
  std::uint64_t peakResidentKb = 0;

  static std::optional<ProcessMemory> read();
};

}  // namespace engine
