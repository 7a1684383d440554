/*
 * Checks how AppPaths chooses the persistent data folder and the application folder: from
 * XDG_DATA_HOME or HOME by default, and from configure() once it is called. The fixture saves both
 * variables while it is built and puts them back in its destructor, so its tests can change the
 * environment. The last test uses two Worlds to show that configuring one leaves the other on its
 * defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Log.h"
#include "core/World.h"
#include "os/AppPaths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Restores the variables the defaults read.
class AppPathsTest : public ::testing::Test {
 protected:
  ~AppPathsTest() override {
    restore("XDG_DATA_HOME", xdg_);
    restore("HOME", home_);
  }
  static std::optional<std::string> read(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  // A nullopt removes the variable, while an empty string sets it to empty; the cases below need
  // both states.
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  // The member initialisers run before the test body, so these hold the values from before it
  // changes them.
  std::optional<std::string> xdg_ = read("XDG_DATA_HOME");
  std::optional<std::string> home_ = read("HOME");
  AppPaths paths_;
};
}  // namespace

TEST_F(AppPathsTest, DefaultsFollowXdgThenHome) {
  const struct {
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {"/srv/data", "/srv/data/hunt"},
      {"/srv/data/", "/srv/data/hunt"},
      {std::nullopt, "/home/p/.local/share/hunt"},
      {"", "/home/p/.local/share/hunt"},
      {"relative/data", "/home/p/.local/share/hunt"},  // ignored, as XDG asks
  };
  setenv("HOME", "/home/p", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    restore("XDG_DATA_HOME", c.xdg);
    // The variables are in place before reset() and the getters run, so no path from the previous
    // case can carry over.
    paths_.reset();
    EXPECT_EQ(paths_.persistentDataPath(), fs::path(c.expected));
    EXPECT_EQ(paths_.applicationDataPath(), fs::path(c.expected) / "app" / "data");
  }
}

TEST_F(AppPathsTest, ConfiguredApplicationFolderStaysInsideThePersistentOne) {
  const struct {
    const char* application;
    const char* expected;
    bool warns;
  } cases[] = {
      {"", "/data/game/app/data", false},
      {"content", "/data/game/content", false},
      {"a/../b", "/data/game/b", false},
      {"../escape", "/data/game/app/data", true},
      {"a/../../escape", "/data/game/app/data", true},
      {"/opt/hunt", "/opt/hunt", false},  // an absolute folder is the app's explicit choice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.application);
    LogCapture log;
    // Relative folders are joined to the persistent one and normalised: a/../b ends at
    // /data/game/b, while a/../../escape would leave /data/game and falls back to app/data with
    // one warning.
    paths_.configure("/data/game", c.application);
    EXPECT_EQ(paths_.persistentDataPath(), fs::path("/data/game"));
    EXPECT_EQ(paths_.applicationDataPath(), fs::path(c.expected));
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1u : 0u);
  }

  paths_.configure("saves");
  EXPECT_EQ(paths_.persistentDataPath(), fs::current_path() / "saves");
}

TEST_F(AppPathsTest, EachGameHasItsOwnFolders) {
  World a;
  World b;
  // Taken before a is configured, so it is the untouched default to compare with afterwards.
  const fs::path defaults = appPaths(b).persistentDataPath();
  appPaths(a).configure("/data/first");
  EXPECT_EQ(appPaths(a).persistentDataPath(), fs::path("/data/first"));
  EXPECT_EQ(appPaths(b).persistentDataPath(), defaults) << "one game's data folder is not the other's";
}
