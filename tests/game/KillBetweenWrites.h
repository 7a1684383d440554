#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace hunt::test {

// The watched keys as a reopened store reads them, one "key=type:value" (or "key absent") each.
inline std::string describeKeys(const engine::PrefsStore& prefs, const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& key : keys) {
    std::string item = key + " absent";
    for (const engine::PrefsStore::Entry& e : prefs.entries()) {
      if (e.key == key) item = key + "=" + engine::toString(e.type) + ":" + e.value;
    }
    out += item + "; ";
  }
  return out;
}

// Plays `scenario` once for each write step of the store it arms, in a child process that is
// killed (SIGKILL) right after that step, each time on a fresh copy of the save in `seed`. The
// scenario opens the store in the folder it is given, plays up to the moment that matters, calls
// `arm` and acts. Returns what the reopened save holds after each kill, then what it holds when
// the scenario ran to its end; empty when a child failed.
inline std::vector<std::string> savesAfterEachKill(
    const std::filesystem::path& seed, const std::vector<std::string>& keys,
    const std::function<void(const std::filesystem::path& dir,
                             const std::function<void(engine::PrefsStore&)>& arm)>& scenario) {
  std::vector<std::string> saves;
  for (int killAt = 1; killAt <= 16; ++killAt) {
    TempDir dir;
    std::filesystem::copy_file(seed / engine::PrefsStore::kFileName,
                               dir.path() / engine::PrefsStore::kFileName);
    pid_t child = fork();
    if (child == -1) return {};
    if (child == 0) {
      auto arm = [killAt](engine::PrefsStore& prefs) {
        prefs.setWriteHookForTesting([killAt, steps = 0](engine::WriteStep) mutable {
          if (++steps == killAt) raise(SIGKILL);
        });
      };
      scenario(dir.path(), arm);
      _exit(0);  // no destructors: only what the writes themselves committed counts
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return {};
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return {};
    saves.push_back(describeKeys(engine::PrefsStore::open(dir.path()), keys));
    if (!killed) return saves;
  }
  return {};
}

}  // namespace hunt::test
