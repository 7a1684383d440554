#include "core/AppContext.h"

namespace engine {

AppContext::~AppContext() {
  // Newest first: a service may lean on one created before it.
  while (!services_.empty()) {
    std::unique_ptr<ContextService> service = std::move(services_.back().service);
    services_.pop_back();
  }
}

}  // namespace engine
