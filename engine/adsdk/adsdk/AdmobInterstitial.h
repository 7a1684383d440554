#pragma once

#include "adsdk/AdmobTypes.h"

namespace engine {

// One AdMob interstitial, made by AdmobSdk::createInterstitial; it shows at most once. A shown
// interstitial ends with a closed event. Destroying the object drops its subscriptions,
// including events already on their way.
class AdmobInterstitial {
 public:
  virtual ~AdmobInterstitial() = default;

  virtual AdmobAdEvents& events() = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Does nothing unless loaded.
  virtual void show() = 0;
};

}  // namespace engine
