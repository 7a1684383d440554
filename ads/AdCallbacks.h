#pragma once

#include <functional>

namespace hunt {

using CallbackFunc = std::function<void()>;
// bSuccess: the user earned the reward.
using OnCloseAdCallback = std::function<void(bool bSuccess)>;

// Wraps a callable so that it runs at most once however often it is called; empty stays empty.
CallbackFunc runOnce(CallbackFunc action);
OnCloseAdCallback runOnce(OnCloseAdCallback callback);

}  // namespace hunt
