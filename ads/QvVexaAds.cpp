/*
 * Connects the game to the second video network: onStart() registers and initialises, a show call
 * stores its callback and starts a placement, and onVexaAdsFinish() runs what was stored. Until
 * onStart() succeeds sdk_ is null, so the ready checks fail and the show calls refuse.
 */
#include "ads/QvVexaAds.h"

#include <utility>

#include "ads/AdConf.h"
#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "adsdk/VexaAdsSdk.h"
#include "core/World.h"

namespace hunt {

void QvVexaAds::onStart() {
  engine::AdSdks* sdks = engine::AdSdks::find(world());
  engine::VexaAdsSdk* sdk = sdks ? sdks->vexa() : nullptr;
  if (!sdk || !sdk->isSupported()) return;
  const std::string& gameId = AdConf::Instance(world()).gameId.RawValue();
  // Registered before initialize(), so that an event sent during initialisation is not missed.
  sdk->addListener(*this);
  sdk->initialize(gameId, true);
  sdk_ = sdk;
}

void QvVexaAds::onDestroy() {
  if (sdk_) sdk_->removeListener(*this);
  sdk_ = nullptr;
}

bool QvVexaAds::IsVideoAdReady() const { return sdk_ && sdk_->isReady(); }

bool QvVexaAds::IsRewardVideoReady() const { return sdk_ && sdk_->isReady(kRewardedPlacement); }

bool QvVexaAds::ShowVideoAd(CallbackFunc action) {
  if (!IsVideoAdReady()) return false;
  // Stored before show(), so that a finish event arriving from inside that call finds its action.
  mOnInterstitialAdClosedFunc = std::move(action);
  sdk_->show(kVideoPlacement);
  return true;
}

bool QvVexaAds::ShowRewardVideo(QvVexaAdsCallback callback) {
  if (!IsRewardVideoReady()) return false;
  mRewardVideoCallback = std::move(callback);
  sdk_->show(kRewardedPlacement);
  return true;
}

void QvVexaAds::onVexaAdsReady(std::string_view) {}

void QvVexaAds::onVexaAdsError(std::string_view) {}

void QvVexaAds::onVexaAdsStart(std::string_view) {}

void QvVexaAds::onVexaAdsFinish(std::string_view placementId, engine::VexaShowResult result) {
  // Emptied before the call, so that a repeated finish event, or a show started from inside the
  // action, is never confused with this one.
  if (placementId == kVideoPlacement) {
    // The close time goes into the mediator's state whatever the result, even with no action
    // pending.
    ZarnelAdmob::state(world()).LastInterstitialAdClosedTime = world().time().realNow;
    if (CallbackFunc action = std::exchange(mOnInterstitialAdClosedFunc, nullptr)) action();
  } else if (placementId == kRewardedPlacement) {
    if (QvVexaAdsCallback callback = std::exchange(mRewardVideoCallback, nullptr)) {
      // A result other than Finished passes false, with its name as the message.
      callback(result == engine::VexaShowResult::Finished, engine::toString(result));
    }
  }
}

}  // namespace hunt
