#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/AdmobBanner.h"
#include "adsdk/AdmobInterstitial.h"
#include "adsdk/AdmobRewardedVideo.h"
#include "adsdk/AdmobTypes.h"

namespace engine {

// The AdMob service as the game uses it: banners, interstitials and the shared rewarded video.
// Main thread only; events come back on the main thread at the start of a later frame.
class AdmobSdk {
 public:
  virtual ~AdmobSdk() = default;

  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<AdmobBanner> createBanner(const std::string& unitId, AdSize size,
                                                    AdPosition position) = 0;
  virtual std::unique_ptr<AdmobInterstitial> createInterstitial(const std::string& unitId) = 0;
  virtual AdmobRewardedVideo& rewardedVideo() = 0;
};

}  // namespace engine
