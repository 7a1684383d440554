/*
 * Binds command-line options to the fields of Options with CLI11, parses them and then rejects
 * times that are not finite. Options that are not given keep the defaults already in the struct.
 * An empty result means the program should run.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace app {

// Fields are filled while parsing goes on, so after a returned exit code the options may be partly
// set and should not be used.
std::optional<int> parseOptions(int argc, char** argv, Options& options) {
  CLI::App cli{"hunt: the game, headless or in a window"};
  cli.add_flag("--headless", options.headless, "Run without a window, on a manual clock");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress (default: the XDG data folder)");
  cli.add_option("--seed", options.seed, "Seed for the game's random numbers")->check(CLI::NonNegativeNumber);
  CLI::Option* frameTime =
      cli.add_option("--frame-time", options.frameSeconds, "Seconds per frame of the manual clock")
          ->check(CLI::Range(1e-4, 1.0));
  cli.add_option("--exec", options.execFile, "Console commands, one a line; - reads standard input");
  cli.add_option("--events", options.eventsFile, "Event stream as JSON lines; - for standard output")
      ->capture_default_str();
  cli.add_option("--max-seconds", options.maxSeconds, "Stop after this much simulated real time")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--autoplay", options.autoplay,
               "Let the autoplay player play the game from its first screen (6 simulated hours at most "
               "unless --max-seconds says)");
  cli.add_option("--until-level", options.untilLevel, "Autoplay: quit once this level is complete")
      ->check(CLI::Range(1, 30))
      ->capture_default_str();
  cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(64, 16384));
  cli.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
  cli.add_option("--safe-area", options.safeArea,
                 "Insets in pixels the buttons keep clear of: LEFT TOP RIGHT BOTTOM")
      ->expected(4)
      ->check(CLI::Range(0, 16384));
  cli.add_flag("--touch", options.touch, "Show the touch controls whatever was used last, as on a phone");
  try {
    cli.parse(argc, argv);
    // The count is known only after parsing. It tells a given value from the default: passing
    // exactly 1/60 leaves frameSeconds as it was but still turns the manual clock on.
    options.manualClock = frameTime->count() > 0;
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help as well as for bad input. Its exit prints the text and returns 0 for
    // help; every other code becomes 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  // NaN passes every range check; a NaN clock or limit would never stop.
  if (!std::isfinite(options.frameSeconds)) {
    std::cerr << "--frame-time: the value must be a finite number\n";
    return 2;
  }
  // An empty limit is valid and means that none was given, so only a present value is tested.
  if (options.maxSeconds && !std::isfinite(*options.maxSeconds)) {
    std::cerr << "--max-seconds: the value must be a finite number\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
