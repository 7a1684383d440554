#include "ads/AdCallbacks.h"

#include <memory>

namespace hunt {

CallbackFunc runOnce(CallbackFunc action) {
  if (!action) return {};
  auto pending = std::make_shared<CallbackFunc>(std::move(action));
  return [pending] {
    // Moved out before the call, so that a call from inside the action finds nothing to run.
    if (!*pending) return;
    CallbackFunc run = std::move(*pending);
    *pending = nullptr;
    run();
  };
}

OnCloseAdCallback runOnce(OnCloseAdCallback callback) {
  if (!callback) return {};
  auto pending = std::make_shared<OnCloseAdCallback>(std::move(callback));
  return [pending](bool bSuccess) {
    if (!*pending) return;
    OnCloseAdCallback run = std::move(*pending);
    *pending = nullptr;
    run(bSuccess);
  };
}

}  // namespace hunt
