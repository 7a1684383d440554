/*
 * Replaces the running process with the windowed program found in the same folder.
 */
#include "app/WindowProcess.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace app {

namespace {
constexpr const char* kWindowProgram = "hunt-window";
}

int runWindowProgram(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without the link, a bare argv[0] has no folder, so the program is looked for in the working
  // directory.
  const std::filesystem::path program =
      (ec ? std::filesystem::path(argv[0]) : self).parent_path() / kWindowProgram;
  const std::string path = program.string();
  ::execv(path.c_str(), argv);
  // Saved first, since the stream output may change errno.
  const int error = errno;
  std::cerr << "hunt: cannot start the windowed game " << path << ": " << std::strerror(error)
            << "\nRun with --headless to play without a window.\n";
  return 2;
}

}  // namespace app
