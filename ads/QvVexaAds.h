#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/AdCallbacks.h"
#include "adsdk/VexaAdsListener.h"
#include "core/Component.h"

namespace engine {
class VexaAdsSdk;
}

namespace hunt {

// bSuccess: the video was watched to its end; msg: the show result's name ("Finished", ...).
using QvVexaAdsCallback = std::function<void(bool bSuccess, const std::string& msg)>;

// The second video network: a plain video ("video") that the mediator shows as an interstitial
// and a rewarded video ("rewardedVideo"). Each kind has one pending slot, filled by a show that
// started and emptied by that placement's finish event; a new show replaces what is pending.
// Without the network's SDK, or on a platform it does not serve, it never becomes ready.
class QvVexaAds : public engine::Component, public engine::VexaAdsListener {
 public:
  static constexpr const char* kVideoPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  // False, keeping nothing, unless the network's default placement is ready.
  bool ShowVideoAd(CallbackFunc action);
  bool IsVideoAdReady() const;
  // False, keeping nothing, unless "rewardedVideo" is ready.
  bool ShowRewardVideo(QvVexaAdsCallback callback);
  bool IsRewardVideoReady() const;

  bool hasPendingVideo() const { return static_cast<bool>(mOnInterstitialAdClosedFunc); }
  bool hasPendingReward() const { return static_cast<bool>(mRewardVideoCallback); }
  bool initialised() const { return sdk_ != nullptr; }

  // ---- The network's events ----
  void onVexaAdsReady(std::string_view placementId) override;
  void onVexaAdsError(std::string_view message) override;
  void onVexaAdsStart(std::string_view placementId) override;
  void onVexaAdsFinish(std::string_view placementId, engine::VexaShowResult result) override;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  engine::VexaAdsSdk* sdk_ = nullptr;  // set once registered and initialised
  CallbackFunc mOnInterstitialAdClosedFunc;
  QvVexaAdsCallback mRewardVideoCallback;
};

}  // namespace hunt
