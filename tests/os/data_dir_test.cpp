/*
 * Checks the order in which resolveDataDir looks for a data folder, that it creates the one it
 * picks, and that it returns an error text when it finds none. Each test builds SavedEnv guards
 * before it changes the environment, and their destructors put the old values back even when an
 * ASSERT returns early. Real folders are made under a TempDir.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "os/DataDir.h"
#include "tests/prefs/TempDir.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Puts the environment back, since every test in this program shares it.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    // Copied into a string because a later setenv or unsetenv can invalidate the pointer from
    // getenv.
    if (const char* value = std::getenv(name)) old_ = value;
  }
  ~SavedEnv() { set(old_); }
  void set(const std::optional<std::string>& value) const {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(PrefsResolveDataDir, CommandLineThenXdgThenHomeAndTheFolderIsCreated) {
  struct Case {
    const char* name;
    bool commandLine;
    std::optional<std::string> xdg;  // relative to the temp folder unless it starts with '!'
    std::optional<std::string> home;
    std::string want;  // relative to the temp folder
  };
  const Case cases[] = {
      {"command line wins", true, "xdg", "home", "cli"},
      {"xdg", false, "xdg", "home", "xdg/hunt"},
      {"empty xdg is unset", false, "!", "home", "home/.local/share/hunt"},
      {"relative xdg is ignored", false, "!relative/xdg", "home", "home/.local/share/hunt"},
      {"home", false, std::nullopt, "home", "home/.local/share/hunt"},
  };
  SavedEnv xdgEnv("XDG_DATA_HOME");
  SavedEnv homeEnv("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    // A leading '!' passes the rest on as it is, so "!" becomes an empty value and "!relative/xdg"
    // stays relative; "xdg" becomes a path inside this case's temp folder.
    auto place = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
      if (!v) return std::nullopt;
      if (v->starts_with('!')) return v->substr(1);
      return (tmp.path() / *v).string();
    };
    xdgEnv.set(place(c.xdg));
    homeEnv.set(place(c.home));
    std::optional<fs::path> cli;
    if (c.commandLine) cli = tmp.path() / "cli";

    DataDirResult result = resolveDataDir(cli, "hunt");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.dir, tmp.path() / c.want);
    EXPECT_TRUE(fs::is_directory(result.dir));
  }
}

TEST(PrefsResolveDataDir, FailsWithAReasonWhenThereIsNoUsableFolder) {
  SavedEnv xdgEnv("XDG_DATA_HOME");
  SavedEnv homeEnv("HOME");
  TempDir tmp;
  // A regular file where a parent folder is needed makes creating file/game fail whatever the
  // user's permissions.
  std::ofstream(tmp.path() / "file") << "x";

  DataDirResult blocked = resolveDataDir(tmp.path() / "file" / "game", "hunt");
  EXPECT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error.find("file/game"), std::string::npos) << blocked.error;

  xdgEnv.set(std::nullopt);
  homeEnv.set(std::nullopt);
  DataDirResult nowhere = resolveDataDir(std::nullopt, "hunt");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(nowhere.error.empty());
}
