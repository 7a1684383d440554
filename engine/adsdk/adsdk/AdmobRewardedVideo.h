#pragma once

#include <string>

#include "adsdk/AdmobTypes.h"

namespace engine {

// The service's single rewarded-video object, shared by everyone who asks for it and living as
// long as the service. When the user earns the reward, the rewarded event comes before the
// closed event. Subscribers unsubscribe by emptying their callables.
class AdmobRewardedVideo {
 public:
  virtual ~AdmobRewardedVideo() = default;

  virtual AdmobAdEvents& events() = 0;
  virtual void load(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool isLoaded() const = 0;
  // Does nothing unless loaded.
  virtual void show() = 0;
};

}  // namespace engine
