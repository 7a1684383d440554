#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/HeadlessApp.h"
#include "app/Options.h"
#include "app/WindowedApp.h"

// Under the dev build's sanitizers, a windowed run loads Mesa's software renderer and SDL's sound
// drivers: their LLVM frees with free() some blocks it took with operator new, and they keep
// allocations to the end of the process. Neither is the game's fault, so a windowed run checks
// neither; headless runs, where the game's own leaks are checked, keep both checks.
namespace {
__attribute__((no_sanitize("address", "undefined"))) bool same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options() {
  // Called before the sanitizer is ready: plain system calls and loops, nothing it intercepts.
  static char line[4096];
  long fd = ::syscall(SYS_openat, AT_FDCWD, "/proc/self/cmdline", O_RDONLY);
  long n = fd >= 0 ? ::syscall(SYS_read, fd, line, sizeof line - 1) : 0;
  if (fd >= 0) ::syscall(SYS_close, fd);
  bool headless = false;
  for (long i = 0; i < n;) {
    headless = headless || same(line + i, "--headless") || same(line + i, "--autoplay");
    while (i < n && line[i]) ++i;
    ++i;
  }
  return headless ? "" : "alloc_dealloc_mismatch=0:detect_leaks=0";
}

int main(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> exitCode = app::parseOptions(argc, argv, options)) return *exitCode;
  // The autoplay player plays in the window when there is a display to open one on.
  bool window = !options.headless && (!options.autoplay || app::displayAvailable());
  return window ? app::runWindowed(options) : app::runHeadless(options);
}
