#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::uint32_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  std::optional<std::string> execFile;  // "-" for standard input
  std::string eventsFile = "-";         // "-" for standard output
  std::optional<double> maxSeconds;
  bool autoplay = false;
  int untilLevel = 30;  // autoplay: quit once this level is complete
  // The window (without --headless).
  int width = 1280;  // pixels
  int height = 720;  // pixels
  bool fullscreen = false;
  // Pixels at the screen's left, top, right and bottom edges that the interface keeps its buttons
  // clear of (a notch, rounded corners), headless too.
  std::vector<int> safeArea{0, 0, 0, 0};
  bool touch = false;  // the touch controls show whatever device was used last
  // Whether --frame-time was given: a window then runs on the manual clock too, so a script
  // drives it frame for frame.
  bool manualClock = false;
};

// Simulated seconds an autoplay run may take when --max-seconds does not say.
inline constexpr double kAutoplayDefaultMaxSeconds = 6.0 * 3600.0;

// Parses the command line. Returns the exit code to stop with (0 after --help) when the program
// should not run; messages for bad options go to standard error.
std::optional<int> parseOptions(int argc, char** argv, Options& options);

}  // namespace app
