#pragma once

#include <cstddef>
#include <cstdint>

// Every fuzz target defines this one entry: libFuzzer calls it in the fuzz preset, and the corpus
// replay (ReplayMain.cpp) calls it once per kept input in every other build. A broken property
// ends the process through fuzzCheck, so both report it the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace hunt::fuzz {
[[noreturn]] void fail(const char* what);
inline void fuzzCheck(bool holds, const char* what) {
  if (!holds) fail(what);
}
}  // namespace hunt::fuzz
