#include "fps/ReachedEvent.h"

#include <algorithm>

#include "core/Assert.h"

namespace engine {

ReachedEvent::Token ReachedEvent::subscribe(Handler handler) {
  ENGINE_ASSERT(handler != nullptr, "subscribe a callable handler");
  const Token token = nextToken_++;
  entries_.push_back(Entry{token, std::move(handler)});
  return token;
}

bool ReachedEvent::unsubscribe(Token token) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [token](const Entry& e) { return e.token == token; });
  if (it == entries_.end() || !it->handler) return false;
  if (raising_ > 0) {
    // The raise is walking the list: blank the entry now, drop it once the raise is over.
    it->handler = nullptr;
    needsCompaction_ = true;
  } else {
    entries_.erase(it);
  }
  return true;
}

void ReachedEvent::raise() {
  ++raising_;
  const std::size_t count = entries_.size();  // handlers added by this raise wait for the next
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].handler) continue;
    // A copy: the handler may unsubscribe itself, or subscribe others and so move the list.
    Handler handler = entries_[i].handler;
    handler();
  }
  if (--raising_ == 0 && needsCompaction_) {
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    needsCompaction_ = false;
  }
}

std::size_t ReachedEvent::subscriberCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handler != nullptr; }));
}

void ReachedEvent::clear() {
  if (raising_ > 0) {
    for (Entry& e : entries_) e.handler = nullptr;
    needsCompaction_ = true;
  } else {
    entries_.clear();
  }
}

}  // namespace engine
