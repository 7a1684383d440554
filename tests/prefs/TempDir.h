/*
 * Makes a uniquely named folder under the system's temp directory on construction and deletes the
 * whole tree on destruction.
 */
#pragma once

#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder per test, removed afterwards even if a test made it read-only.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hunt-prefs-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    assert(made != nullptr && "TempDir: mkdtemp failed");
    path_ = made;
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The root gets its owner rights back first, because a folder that cannot be read cannot be
    // walked.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Runs before the increment descends, so a locked subfolder is readable by the time the
      // iterator opens it.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
