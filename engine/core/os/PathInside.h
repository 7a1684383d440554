#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct PathInsideResult {
  bool ok = false;
  std::filesystem::path folder;  // the file's folder, absolute and with its links resolved
  std::string name;              // the file's own name
  std::string error;             // why the path was refused; empty when ok
};

// Places `requested` inside the existing folder `root`: a relative path is taken from `root`, an
// absolute one must lie under it. The file's folder must exist and, once its links and ".." are
// resolved, be `root` or below it, so no link and no "../" leads out. The file's own name is not
// resolved: a writer that never follows a link in its last step (writeNewFile) stays inside.
PathInsideResult resolveInside(const std::filesystem::path& root, const std::filesystem::path& requested);

}  // namespace engine
