#pragma once

#include "adsdk/AdmobTypes.h"

namespace engine {

// One AdMob banner, made by AdmobSdk::createBanner. It becomes visible by itself once it has
// loaded; hide() and show() change that afterwards. Destroying the object removes it from the
// screen and drops its subscriptions, including events already on their way.
class AdmobBanner {
 public:
  virtual ~AdmobBanner() = default;

  virtual AdmobAdEvents& events() = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
  virtual void setPosition(AdPosition position) = 0;
};

}  // namespace engine
