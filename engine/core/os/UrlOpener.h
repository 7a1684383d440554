#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AppContext.h"

namespace engine {

class World;

// Opens web links in the player's browser. On the desktop it hands the URL to xdg-open as a
// single argument, never through a shell; in headless mode it only logs. Either way the URL is
// logged and kept in a short record (console, tests). One per running game (a service of its
// context, engine::urlOpener(world)), so each game's record and listener are its own;
// main-thread only.
class UrlOpener : public ContextService {
 public:
  static constexpr std::size_t kRecordCapacity = 32;
  using Listener = std::function<void(const std::string& url)>;

  UrlOpener() = default;
  explicit UrlOpener(AppContext& /*context*/) {}
  ~UrlOpener() override;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  void setHeadless(bool headless) { headless_ = headless; }
  bool headless() const { return headless_; }

  // Refuses, with a warning, anything but an absolute URL ("scheme:...") free of control
  // characters; a leading '-' could otherwise read as an option of the opener. True when the URL
  // was handed on (or, headless, recorded).
  bool openUrl(std::string_view url);
  static bool isOpenable(std::string_view url);

  // Accepted URLs, oldest first. [Limit: kRecordCapacity]
  const std::deque<std::string>& opened() const { return opened_; }
  // Told of every accepted URL, after it is recorded (an event stream, the console); one at a time.
  void setListener(Listener listener) { listener_ = std::move(listener); }
  // Openers started since the last reset.
  std::uint64_t spawnCount() const { return spawnCount_; }

  // Collects openers that have exited, without blocking; openUrl does this too. Call now and
  // then (a menu's frame step) so that finished openers do not linger as zombies.
  void reapFinished();
  std::size_t runningChildren() const { return children_.size(); }
  // Blocks until every opener has exited. For tests and controlled shutdowns only: a desktop's
  // opener may stay until the browser closes.
  void waitForChildren();

  // Back to start-up state (desktop mode, nothing recorded, no listener); reaps what has finished.
  void reset();

 private:
  bool spawnOpener(const std::string& url);

  bool headless_ = false;
  std::deque<std::string> opened_;
  Listener listener_;
  std::vector<pid_t> children_;
  std::uint64_t spawnCount_ = 0;
};

// The URL opener of the game the world runs in.
UrlOpener& urlOpener(World& world);

}  // namespace engine
