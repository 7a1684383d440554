/*
 * Prints the broken property and flushes it before aborting the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

namespace hunt::fuzz {
void fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
}  // namespace hunt::fuzz
