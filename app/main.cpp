#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/HeadlessApp.h"
#include "app/Options.h"
#include "os/Display.h"

// Built twice: `hunt` plays headless itself and hands a windowed run to `hunt-window`, the same
// program with the window linked in (HUNT_WINDOW_IN_PROCESS), so a headless run loads no SDL or GL.
#ifdef HUNT_WINDOW_IN_PROCESS
#include "app/WindowedApp.h"
#else
#include "app/WindowProcess.h"
#endif

// Under the dev build's sanitizers, a windowed run loads Mesa's software renderer and SDL's sound
// drivers: their LLVM frees with free() some blocks it took with operator new, and they keep
// allocations to the end of the process. Neither is the game's fault, so a windowed run checks
// neither; headless runs, where the game's own leaks are checked, keep both checks.
namespace {
__attribute__((no_sanitize("address", "undefined"))) bool same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// Whether an entry "NAME=value" of the environment names a display: the name, '=', and a value.
__attribute__((no_sanitize("address", "undefined"))) bool names(const char* entry, const char* name) {
  while (*name && *entry == *name) ++entry, ++name;
  return *name == 0 && entry[0] == '=' && entry[1] != 0;
}

// Reads a file of NUL-separated strings with plain system calls into buffer; returns its length.
__attribute__((no_sanitize("address", "undefined"))) long slurp(const char* path, char* buffer, long size) {
  long fd = ::syscall(SYS_openat, AT_FDCWD, path, O_RDONLY);
  if (fd < 0) return 0;
  long n = ::syscall(SYS_read, fd, buffer, size - 1);
  ::syscall(SYS_close, fd);
  return n > 0 ? n : 0;
}
}  // namespace

// Under the dev build's sanitizers, a windowed run loads Mesa's software renderer and SDL's sound
// drivers: their LLVM frees with free() some blocks it took with operator new, and they keep
// allocations to the end of the process. Neither is the game's fault, so a windowed run checks
// neither; headless runs, where the game's own leaks are checked, keep both checks. Called before
// the sanitizer is ready: plain system calls and loops, nothing it intercepts.
extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options() {
  static char line[8192];
  static char environment[32768];
  bool headless = false, autoplay = false, display = false;
  long n = slurp("/proc/self/cmdline", line, sizeof line);
  for (long i = 0; i < n;) {
    headless = headless || same(line + i, "--headless");
    autoplay = autoplay || same(line + i, "--autoplay");
    while (i < n && line[i]) ++i;
    ++i;
  }
  n = slurp("/proc/self/environ", environment, sizeof environment);
  for (long i = 0; i < n;) {
    display = display || names(environment + i, "DISPLAY") || names(environment + i, "WAYLAND_DISPLAY") ||
              names(environment + i, "SDL_VIDEODRIVER");
    while (i < n && environment[i]) ++i;
    ++i;
  }
  bool window = !headless && (!autoplay || display);
  return window ? "alloc_dealloc_mismatch=0:detect_leaks=0" : "";
}

int main(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> exitCode = app::parseOptions(argc, argv, options)) return *exitCode;
  // The autoplay player plays in the window when there is a display to open one on.
  bool window = !options.headless && (!options.autoplay || engine::displayAvailable());
  if (!window) return app::runHeadless(options);
#ifdef HUNT_WINDOW_IN_PROCESS
  return app::runWindowed(options);
#else
  return app::runWindowProgram(argv);
#endif
}
