/*
 * Picks the player's data folder from the command line or the environment. xdgDataDir only
 * computes a path, with absoluteEnv filtering each variable; resolveDataDir puts the command-line
 * choice ahead of it, makes sure the folder exists and puts the reason for a failure in the
 * result's error text.
 */
#include "os/DataDir.h"

#include <cassert>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Unset and empty mean the same; the XDG rules also say to ignore a relative path.
std::optional<fs::path> absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}
}  // namespace

std::optional<fs::path> xdgDataDir(std::string_view gameName) {
  if (auto xdg = absoluteEnv("XDG_DATA_HOME")) return *xdg / gameName;
  // A relative XDG_DATA_HOME falls through to here: with XDG_DATA_HOME=data and HOME=/home/p, the
  // game "hunt" gets /home/p/.local/share/hunt.
  if (auto home = absoluteEnv("HOME")) return *home / ".local" / "share" / gameName;
  return std::nullopt;
}

DataDirResult resolveDataDir(const std::optional<fs::path>& commandLineDir, std::string_view gameName) {
  assert(!gameName.empty() && gameName.find('/') == std::string_view::npos &&
         "resolveDataDir: the game name must be one non-empty folder name");

  DataDirResult result;
  if (commandLineDir && !commandLineDir->empty()) {
    result.dir = *commandLineDir;
  } else if (auto standard = xdgDataDir(gameName)) {
    result.dir = *standard;
  } else {
    result.error = "no --data-dir given and neither XDG_DATA_HOME nor HOME is set";
    return result;
  }

  std::error_code ec;
  fs::create_directories(result.dir, ec);
  // An absence of error above is not taken as proof of a folder, so the path is checked before it
  // is handed out.
  if (!ec && !fs::is_directory(result.dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) result.error = "cannot create data folder " + result.dir.string() + ": " + ec.message();
  return result;
}

}  // namespace engine
