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

// $XDG_DATA_HOME/<game>, else $HOME/.local/share/<game> (relative values are ignored, as the XDG
// rules say); nothing when neither is set. Creates nothing.
std::optional<std::filesystem::path> xdgDataDir(std::string_view gameName);

// The folder for the player's own files: --data-dir when given, else $XDG_DATA_HOME/<game>, else
// $HOME/.local/share/<game>. Created when missing.
DataDirResult resolveDataDir(const std::optional<std::filesystem::path>& commandLineDir,
                             std::string_view gameName);

}  // namespace engine
