#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "core/HandleTable.h"

namespace engine {

// A service of one running game (the run's counters, the single instances of the game's
// components), created on first use by AppContext::service<S>() with the context as its only
// constructor argument, and destroyed with the context, newest first.
class ContextService {
 public:
  virtual ~ContextService() = default;
};

// What one running game holds beyond its scenes: created by the application (Session) and passed
// to the world, it outlives every object of that world, so its values survive scene loads and
// nothing of it is shared with another game in the same process. A world made without one owns
// its own.
class AppContext {
 public:
  AppContext() = default;
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  template <class S>
  S& service();
  template <class S>
  S* findService() const;

  // The slots of every scene object and component of this game's worlds.
  HandleTable& handles() { return handles_; }

 private:
  HandleTable handles_;  // destroyed after the services, which may hold handles
  struct Entry {
    const void* type;
    std::unique_ptr<ContextService> service;
  };
  std::vector<Entry> services_;
};

namespace detail {
template <class S>
inline const char contextServiceKey = 0;  // one address per service type
}

template <class S>
S* AppContext::findService() const {
  for (const Entry& entry : services_) {
    if (entry.type == &detail::contextServiceKey<S>) return static_cast<S*>(entry.service.get());
  }
  return nullptr;
}

template <class S>
S& AppContext::service() {
  static_assert(std::is_base_of_v<ContextService, S>, "context services derive from ContextService");
  if (S* existing = findService<S>()) return *existing;
  auto created = std::make_unique<S>(*this);
  S& ref = *created;
  services_.push_back({&detail::contextServiceKey<S>, std::move(created)});
  return ref;
}

}  // namespace engine
