#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::uint32_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  std::optional<std::string> execFile;  // "-" for standard input
  std::string eventsFile = "-";         // "-" for standard output
  std::optional<double> maxSeconds;
};

// Parses the command line. Returns the exit code to stop with (0 after --help) when the program
// should not run; messages for bad options go to standard error.
std::optional<int> parseOptions(int argc, char** argv, Options& options);

}  // namespace app
