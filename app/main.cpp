#include <cstdio>

#include "app/HeadlessApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> exitCode = app::parseOptions(argc, argv, options)) return *exitCode;
  // Until the window is built, the autoplay player plays headless.
  if (!options.headless && !options.autoplay) {
    std::fprintf(stderr, "hunt: the windowed game is not built yet; run with --headless\n");
    return 2;
  }
  return app::runHeadless(options);
}
