#include "app/HeadlessApp.h"
#include "app/Options.h"
#include "app/WindowedApp.h"

// Mesa's software renderer, under the sanitizers of the dev build, frees with free() some blocks
// its LLVM took with operator new; that is not the game's fault and must not stop a windowed run.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

int main(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> exitCode = app::parseOptions(argc, argv, options)) return *exitCode;
  // The autoplay player plays in the window when there is a display to open one on.
  bool window = !options.headless && (!options.autoplay || app::displayAvailable());
  return window ? app::runWindowed(options) : app::runHeadless(options);
}
