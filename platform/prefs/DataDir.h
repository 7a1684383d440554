#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DataDirResult {
  std::filesystem::path dir;  // set when ok()
  std::string error;          // why there is no folder, for the log
  bool ok() const { return error.empty(); }
};

// The folder for the player's own files: --data-dir when given, else $XDG_DATA_HOME/<game>, else
// $HOME/.local/share/<game>. Created when missing.
DataDirResult resolveDataDir(const std::optional<std::filesystem::path>& commandLineDir,
                             std::string_view gameName);

}  // namespace engine
