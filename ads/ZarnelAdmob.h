#pragma once

#include "ads/AdCallbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hunt {

// The ad mediator. The rest of the game reaches it only through the static entry points, which
// look at the living mediator first and are safe to call while none lives. Actions and callbacks
// handed to an entry point run at most once, whatever the networks behind it do.
class ZarnelAdmob : public engine::Component {
 public:
  static constexpr const char* kVideoNotReady = "VIDEO IS NOT READY!";

  // ---- Static entry points ----
  // Asks for an interstitial `time` seconds from now; with a living mediator `action` runs once,
  // when the ad has closed or at once when none is shown. With none alive nothing happens.
  static void s_ShowInterstitial(float time, CallbackFunc action, bool bForce);
  // With a mediator and a ready video the video starts and closeCallback is called once when it
  // ends; otherwise the toast says the video is not ready and closeCallback is never called.
  static void s_ShowRewardVideo(OnCloseAdCallback closeCallback);
  static bool s_ShowRewardVideoIfReady(OnCloseAdCallback closeCallback);
  static bool s_IsVideoReady();
  static void s_CheckVideoReady(int count);
  static void s_ShowInterstitialOrVideo(float time, OnCloseAdCallback closeCallback);
  static void s_ShowBannerView();
  static void s_HideBannerView();
  static void AdsBannerShow(bool bShow);

  // The living mediator, or null.
  static ZarnelAdmob* Instance() { return s_instance.get(); }

  // ---- Process-wide state behind the entry points ----
  static inline int VideoCheckCount = 0;
  static inline bool sbBarStatus = true;  // whether the banner is meant to be visible

  // ---- The mediator's side, reached through Instance() ----
  // Virtual so that the networks can be wired in, or stood in for, without touching a caller.
  virtual void ShowInterstitial(float time, CallbackFunc action, bool bForce);
  virtual bool ShowRewardVideoIfReady(OnCloseAdCallback closeCallback);
  virtual bool IsRewardVideoReady() const;
  virtual bool CheckRewardVideoReady();
  virtual void ShowBanner();
  virtual void HideBanner();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  static inline engine::Handle<ZarnelAdmob> s_instance;
  static inline int s_showVideo = 0;  // percentage with which interstitial-or-video prefers a video
};

}  // namespace hunt
