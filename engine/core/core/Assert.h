#pragma once

namespace engine::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}

// A programmer's mistake: stops the program with a message that says what the caller did wrong.
// Kept in every build type; the checks guard invariants whose breach would corrupt state.
#define ENGINE_ASSERT(condition, message)                                                      \
  do {                                                                                         \
    if (!(condition)) ::engine::detail::assertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
