/*
 * Checks a URL, records it, tells a listener and then starts xdg-open as a child process unless
 * headless mode is on. openUrl runs these steps in that order, so the record and the listener also
 * get URLs that headless mode holds back or whose opener fails to start. Child pids are kept so
 * that a later openUrl, reset or the destructor can collect finished ones without blocking, while
 * waitForChildren waits for them.
 */
#include "os/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "core/World.h"

extern char** environ;

namespace engine {

namespace {
bool isControl(char c) {
  // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for values below
  // 0x20 without this cast.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
bool hasScheme(std::string_view url) {
  // The first colon must end a valid scheme: "mailto:x" passes, while "/a:b" and "1a:b" fail on
  // their first character.
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    char c = url[i];
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}
}  // namespace

UrlOpener& urlOpener(World& world) { return world.context().service<UrlOpener>(); }

// Openers still running (a browser the player keeps open) are left to the system.
UrlOpener::~UrlOpener() { reapFinished(); }

bool UrlOpener::isOpenable(std::string_view url) {
  if (url.empty() || !hasScheme(url)) return false;
  for (char c : url) {
    if (isControl(c)) return false;
  }
  return true;
}

bool UrlOpener::openUrl(std::string_view url) {
  reapFinished();
  if (!isOpenable(url)) {
    // The text itself may hold control characters, so only its shape goes to the log.
    if (url.empty()) {
      logWarning("refusing to open an empty URL");
    } else {
      logWarning("refusing to open a URL (%zu bytes): not an absolute URL free of control characters",
                 url.size());
    }
    return false;
  }

  std::string text(url);
  if (opened_.size() == kRecordCapacity) opened_.pop_front();
  opened_.push_back(text);
  if (listener_) listener_(text);
  if (headless_) {
    logInfo("headless: not opening URL %s", text.c_str());
    return true;
  }
  logInfo("opening URL %s", text.c_str());
  return spawnOpener(text);
}

bool UrlOpener::spawnOpener(const std::string& url) {
  char program[] = "xdg-open";
  std::string argument = url;  // the argument vector wants writable strings
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    logWarning("cannot start xdg-open to open a URL: %s", std::strerror(error));
    return false;
  }
  ++spawnCount_;
  children_.push_back(pid);
  // True says only that xdg-open was started; its exit status is not looked at.
  return true;
}

void UrlOpener::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // With WNOHANG a result of 0 means the child is still running, so its pid stays listed. An
    // error other than EINTR, such as ECHILD for a child already collected, drops it.
    return done == pid || (done < 0 && errno != EINTR);
  });
}

void UrlOpener::waitForChildren() {
  for (pid_t pid : children_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

void UrlOpener::reset() {
  // Children still running stay in children_ through a reset, so they can be collected later.
  reapFinished();
  headless_ = false;
  opened_.clear();
  listener_ = nullptr;
  spawnCount_ = 0;
}

}  // namespace engine
