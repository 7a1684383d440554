#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// An event without arguments whose handlers may come and go while it is being raised: a
// handler added during a raise is first called by the next raise, and one removed during a
// raise (itself included) is not called after its removal. Subscribing returns a token, the
// only way to unsubscribe. Main thread only; raising allocates nothing.
class ReachedEvent {
 public:
  using Handler = std::function<void()>;
  using Token = std::uint64_t;  // 0 is never a subscription

  Token subscribe(Handler handler);
  // False when the token is not (or no longer) subscribed.
  bool unsubscribe(Token token);
  void raise();
  std::size_t subscriberCount() const;
  bool empty() const { return subscriberCount() == 0; }
  // Drops every handler; for tests that share a process.
  void clear();

 private:
  struct Entry {
    Token token;
    Handler handler;  // empty once unsubscribed during a raise
  };
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
  int raising_ = 0;
  bool needsCompaction_ = false;
};

}  // namespace engine
