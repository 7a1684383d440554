/*
 * Prints a failed check's place, condition and message to standard error, then aborts without
 * unwinding the stack.
 */
#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
