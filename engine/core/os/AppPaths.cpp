/*
 * Works out a persistent data folder and an application folder under it, and holds both as paths.
 * The constructor runs reset(), which derives them from the environment through xdgDataDir;
 * configure() later overwrites both, so a path read before that call may differ from one read
 * after it.
 */
#include "os/AppPaths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/World.h"
#include "os/DataDir.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kGameFolder = "hunt";
constexpr const char* kApplicationFolder = "app/data";

}  // namespace

AppPaths& appPaths(World& world) { return world.context().service<AppPaths>(); }

void AppPaths::reset() {
  if (auto standard = xdgDataDir(kGameFolder)) {
    persistent_ = standard->lexically_normal();
  } else {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    persistent_ = (ec ? fs::path("/tmp") : temp) / kGameFolder;
    logWarning("neither XDG_DATA_HOME nor HOME is set; keeping data in %s", persistent_.c_str());
  }
  application_ = persistent_ / kApplicationFolder;
}

void AppPaths::configure(const fs::path& persistentDir, const fs::path& applicationDir) {
  ENGINE_ASSERT(!persistentDir.empty(), "AppPaths::configure needs a persistent data folder");
  std::error_code ec;
  fs::path persistent = fs::absolute(persistentDir, ec);
  persistent_ = (ec ? persistentDir : persistent).lexically_normal();
  fs::path application =
      applicationDir.empty() ? fs::path(kApplicationFolder) : applicationDir.lexically_normal();
  // Normalising has already gathered any climb at the front, so testing the first component is
  // enough: "a/../../x" has become "../x" and is refused, while "a/../b" has become "b" and
  // passes.
  if (application.is_relative() && !application.empty() && *application.begin() == "..") {
    logWarning("application data folder %s leaves the persistent folder; using the default",
               applicationDir.c_str());
    application = kApplicationFolder;
  }
  application_ = persistent_ / application;  // an absolute one replaces the base
}

}  // namespace engine
