#pragma once

#include <iosfwd>

namespace app {

struct Options;

// Runs the game without a window on a manual clock: scene 0 first, then the console commands of
// --exec between frames, then on until the game quits or --max-seconds is reached (without a
// limit, the run ends with the script). Returns the process exit code.
int runHeadless(const Options& options);

}  // namespace app
