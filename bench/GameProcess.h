#pragma once

// The game binary run as a user runs it: fork and exec, its standard output read line by line
// through a pipe, its resource use (peak resident set, CPU) taken from wait4 when it ends.
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Where the build put the game (bench/CMakeLists.txt names it).
inline const char* gameBinary() { return HUNT_GAME_BINARY; }

struct Ended {
  int status = -1;  // as waitpid gives it
  long peakResidentKb = 0;
  double cpuSeconds = 0.0;  // user and system
  bool exitedCleanly() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

class GameProcess {
 public:
  // Starts the game with these arguments (the binary's own path comes first); its standard
  // error is left as it is, its standard output comes down the pipe.
  explicit GameProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(gameBinary()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execv(gameBinary(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    out_ = fdopen(fds[0], "r");
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      finish();
    }
    if (out_) std::fclose(out_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return out_ != nullptr; }

  // The next line of its standard output, without the newline; nothing at its end.
  std::optional<std::string> readLine() {
    if (!out_) return std::nullopt;
    std::string line;
    for (int c; (c = std::fgetc(out_)) != EOF;) {
      if (c == '\n') return line;
      line += static_cast<char>(c);
    }
    if (line.empty()) return std::nullopt;
    return line;
  }

  // Waits for it to end (after kill(), at once).
  Ended finish() {
    Ended ended;
    if (pid_ <= 0) return ended;
    rusage usage{};
    if (wait4(pid_, &ended.status, 0, &usage) == pid_) {
      ended.peakResidentKb = usage.ru_maxrss;
      ended.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    pid_ = -1;
    return ended;
  }
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }

 private:
  pid_t pid_ = -1;
  std::FILE* out_ = nullptr;
};

}  // namespace bench
