#pragma once

#include <filesystem>

#include "core/AppContext.h"

namespace engine {

class World;

// Where the game keeps its files. The app configures it at start-up (from --data-dir and the
// like); until then it answers with the defaults: the persistent folder is $XDG_DATA_HOME/hunt,
// else $HOME/.local/share/hunt, and the application data folder is its "app/data" subfolder.
// The application folder sits two levels down because the game keeps its local data two levels
// above it ("<app data>/../../quorvex.data/"), which must land inside the game's own folder.
// Folders are not created here. One per running game (a service of its context,
// engine::appPaths(world)), so two games keep their files apart; main-thread only.
class AppPaths : public ContextService {
 public:
  AppPaths() { reset(); }
  explicit AppPaths(AppContext& /*context*/) : AppPaths() {}

  // Relative folders are made absolute: the persistent one against the working directory, the
  // application one inside the persistent folder; one that climbs out of it ("../x") is refused
  // with a warning. An empty application folder means the default.
  void configure(const std::filesystem::path& persistentDir,
                 const std::filesystem::path& applicationDir = {});
  // Back to the defaults, reading the environment again.
  void reset();

  const std::filesystem::path& persistentDataPath() const { return persistent_; }
  const std::filesystem::path& applicationDataPath() const { return application_; }

 private:
  std::filesystem::path persistent_;
  std::filesystem::path application_;
};

// The folders of the game the world runs in.
AppPaths& appPaths(World& world);

}  // namespace engine
