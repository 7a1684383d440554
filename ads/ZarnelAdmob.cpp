#include "ads/ZarnelAdmob.h"

#include "feedback/BubbleInfoUGUI.h"
#include "platform/core/World.h"

namespace hunt {

// ---- Static entry points ----------------------------------------------------------------------

void ZarnelAdmob::s_ShowInterstitial(float time, CallbackFunc action, bool bForce) {
  if (ZarnelAdmob* mediator = Instance()) mediator->ShowInterstitial(time, runOnce(std::move(action)), bForce);
}

void ZarnelAdmob::s_ShowRewardVideo(OnCloseAdCallback closeCallback) {
  if (!s_ShowRewardVideoIfReady(std::move(closeCallback))) BubbleInfoUGUI::s_ShowText(kVideoNotReady);
}

bool ZarnelAdmob::s_ShowRewardVideoIfReady(OnCloseAdCallback closeCallback) {
  ZarnelAdmob* mediator = Instance();
  return mediator && mediator->ShowRewardVideoIfReady(runOnce(std::move(closeCallback)));
}

bool ZarnelAdmob::s_IsVideoReady() {
  ZarnelAdmob* mediator = Instance();
  return mediator && mediator->IsRewardVideoReady();
}

void ZarnelAdmob::s_CheckVideoReady(int count) {
  ++VideoCheckCount;
  if (VideoCheckCount <= count) return;
  VideoCheckCount = 0;
  if (ZarnelAdmob* mediator = Instance()) mediator->CheckRewardVideoReady();
}

void ZarnelAdmob::s_ShowInterstitialOrVideo(float time, OnCloseAdCallback closeCallback) {
  // The draw needs the living mediator's random numbers; without one no video could be ready.
  if (ZarnelAdmob* mediator = Instance()) {
    int draw = mediator->world().random().range(0, 100);
    if (draw < s_showVideo && s_ShowRewardVideoIfReady(std::move(closeCallback))) return;
  }
  s_ShowInterstitial(time, nullptr, false);
}

void ZarnelAdmob::s_ShowBannerView() {
  if (sbBarStatus) return;
  sbBarStatus = true;
  if (ZarnelAdmob* mediator = Instance()) mediator->ShowBanner();
}

void ZarnelAdmob::s_HideBannerView() {
  if (!sbBarStatus) return;
  sbBarStatus = false;
  if (ZarnelAdmob* mediator = Instance()) mediator->HideBanner();
}

void ZarnelAdmob::AdsBannerShow(bool bShow) {
  if (bShow) {
    s_ShowBannerView();
  } else {
    s_HideBannerView();
  }
}

// ---- The mediator ---------------------------------------------------------------------------
// Until the ad networks are wired in, a mediator has no ad to show: an interstitial request runs
// its action at once, and no rewarded video is ever ready.

void ZarnelAdmob::ShowInterstitial(float /*time*/, CallbackFunc action, bool /*bForce*/) {
  if (action) action();
}

bool ZarnelAdmob::ShowRewardVideoIfReady(OnCloseAdCallback /*closeCallback*/) { return false; }

bool ZarnelAdmob::IsRewardVideoReady() const { return false; }

bool ZarnelAdmob::CheckRewardVideoReady() { return false; }

void ZarnelAdmob::ShowBanner() {}

void ZarnelAdmob::HideBanner() {}

void ZarnelAdmob::onStart() {
  // One mediator per process: the first keeps its object across scene loads, a later one goes.
  if (s_instance && s_instance.get() != this) {
    world().destroy(gameObject());
    return;
  }
  s_instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void ZarnelAdmob::onDestroy() {
  if (s_instance.get() == this) s_instance.reset();
}

}  // namespace hunt
